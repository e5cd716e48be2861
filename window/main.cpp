// mirelune: the window. Exit status 0 when it is closed; 1 when there is no display to
// open it on; 2 for an argument that is not Qt's, with a pointer to mirelune-convert.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "window/main_form.h"
#include "window/program_start.h"

namespace {

constexpr int kNoDisplay = 1;
constexpr int kBadUsage = 2;

int Print(std::FILE* stream, std::string_view text, int status) {
  std::fwrite(text.data(), 1, text.size(), stream);
  return status;
}

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// What the window system says while Qt starts. When the display named in DISPLAY cannot
// be reached, its first message says why, and Qt then gives up for good with advice to
// reinstall; that message alone is shown. When Qt starts, every message is passed on.
struct PlatformMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<PlatformMessage> platformMessages;
QtMessageHandler qtHandler = nullptr;

void WhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg && !platformMessages.empty()) {
    QString reason = platformMessages.front().text;
    if (reason.endsWith(u'.')) reason.chop(1);
    std::fputs(mirelune::CannotOpenMessage(reason.toStdString()).c_str(), stderr);
    std::_Exit(kNoDisplay);
  }
  if (context.category != nullptr && std::string_view(context.category).starts_with("qt.qpa")) {
    platformMessages.push_back({type, context.category, message});
    return;
  }
  qtHandler(type, context, message);
}

void Started() {
  qInstallMessageHandler(qtHandler);
  for (const PlatformMessage& message : platformMessages) {
    qtHandler(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.constData()), message.text);
  }
  platformMessages.clear();
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  switch (mirelune::StartFor(arguments,
                             {platform != nullptr ? platform : "", IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")})) {
    case mirelune::Start::ShowHelp: return Print(stdout, mirelune::HelpText(), 0);
    case mirelune::Start::ShowVersion: return Print(stdout, mirelune::VersionText(), 0);
    case mirelune::Start::NoDisplay: return Print(stderr, mirelune::NoDisplayMessage(), kNoDisplay);
    case mirelune::Start::OpenWindow: break;
  }

  qtHandler = qInstallMessageHandler(WhileStarting);
  QApplication app(argc, argv);
  Started();

  // QApplication has taken Qt's own options out; whatever is left was meant for something else.
  const QStringList rest = QApplication::arguments().mid(1);
  if (!rest.isEmpty()) return Print(stderr, mirelune::UnexpectedArgumentMessage(rest.front().toStdString()), kBadUsage);

  mirelune::MainForm form;
  form.show();
  return QApplication::exec();
}
