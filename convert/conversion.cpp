/*
 * Gives each Conversion its own options copy, timing state from MasSpeed and TagNW, and limit.
 */
#include "convert/conversion.h"

namespace mirelune {

Conversion::Conversion(const ConvertOptions& options, std::size_t resultLimit)
    : options_(options), timing_(options.MasSpeed, options.TagNW), resultLimit_(resultLimit) {}

}  // namespace mirelune
