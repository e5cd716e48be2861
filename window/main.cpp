#include <QApplication>

#include "window/main_form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  mirelune::MainForm form;
  form.show();
  return app.exec();
}
