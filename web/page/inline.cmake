# Writes the page as one file: the template with its style, the module's loader, its
# WebAssembly and the page's scripts (SCRIPT: files separated by "|", in the order they
# run) put in place of their markers, so that it opens from
# disk with nothing beside it. The WebAssembly goes in gzip-compressed and then in base64:
# base64 of the bytes themselves would hide their repeats from the compression a server or
# an archive applies, and make the page a third larger gzipped.
# cmake -DTEMPLATE=... -DSTYLE=... -DMODULE=... -DWASM=... -DSCRIPT=... -DNODE=... -DMINIFY=... -DOUTPUT=... -P inline.cmake
string(REPLACE "|" ";" scripts "${SCRIPT}")
foreach(file "${TEMPLATE}" "${STYLE}" "${MODULE}" "${WASM}" ${scripts})
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "inline: no file '${file}'")
  endif()
endforeach()
file(READ "${TEMPLATE}" page)
file(READ "${STYLE}" style)
# Each script as the minifier leaves it: node (NODE) runs MINIFY with Debian's terser,
# which lives among Debian's node modules.
function(read_minified file variable)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs "${NODE}" "${MINIFY}" "${file}"
                          "${OUTPUT}.min.js" RESULT_VARIABLE minified)
  if(NOT minified EQUAL 0)
    message(FATAL_ERROR "inline: could not minify '${file}'")
  endif()
  file(READ "${OUTPUT}.min.js" text)
  file(REMOVE "${OUTPUT}.min.js")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
read_minified("${MODULE}" module)
set(script "")
foreach(file ${scripts})
  read_minified("${file}" part)
  string(APPEND script "${part};\n")
endforeach()
# zopfli writes gzip a twentieth smaller than gzip -9 does, which the browser's own
# DecompressionStream reads as any gzip.
execute_process(COMMAND zopfli -c "${WASM}" OUTPUT_FILE "${OUTPUT}.wasm.gz" RESULT_VARIABLE gzipped)
execute_process(COMMAND base64 -w 0 "${OUTPUT}.wasm.gz" OUTPUT_VARIABLE wasm RESULT_VARIABLE encoded)
file(REMOVE "${OUTPUT}.wasm.gz")
if(NOT gzipped EQUAL 0 OR NOT encoded EQUAL 0)
  message(FATAL_ERROR "inline: could not compress '${WASM}' (zopfli ${gzipped}, base64 ${encoded})")
endif()
# Inside a <script> element the text may not close the element, nor open an HTML comment
# that would change how the rest is parsed.
foreach(part module script)
  string(TOLOWER "${${part}}" lowered)
  string(FIND "${lowered}" "</script" closes)
  string(FIND "${lowered}" "<!--" comments)
  if(NOT closes EQUAL -1 OR NOT comments EQUAL -1)
    message(FATAL_ERROR "inline: the ${part} holds </script or <!--, which would break the page")
  endif()
endforeach()
string(FIND "${style}" "</style" closes)
if(NOT closes EQUAL -1)
  message(FATAL_ERROR "inline: the style holds </style")
endif()
foreach(marker PAGE_STYLE:style MODULE_SCRIPT:module MODULE_WASM:wasm PAGE_SCRIPT:script)
  string(REPLACE ":" ";" pair "${marker}")
  list(GET pair 0 name)
  list(GET pair 1 part)
  string(FIND "${page}" "/*@${name}@*/" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "inline: the template has no /*@${name}@*/")
  endif()
  string(REPLACE "/*@${name}@*/" "${${part}}" page "${page}")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${page}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
