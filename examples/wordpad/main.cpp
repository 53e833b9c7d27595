// A word processor on QTextEdit with the ribbon: wordpad [FILE] [--screenshot FILE.png]
#include "WordPad.h"

#include <QApplication>
#include <QTextEdit>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  WordPad Pad;
  const QStringList Args = App.arguments();
  const int Shot = Args.indexOf("--screenshot");
  if (Args.size() > 1 && Args[1] != "--screenshot" && !Pad.open(Args[1])) qWarning("%s", qPrintable(Pad.lastError()));
  Pad.resize(900, 480);
  Pad.show();
  if (Shot < 0) return App.exec();
  if (Args.size() < 2 || Args[1] == "--screenshot")
    Pad.editor()->setHtml("<h2>WordPad</h2><p>A <b>ribbon</b> over a <i>QTextEdit</i>: pick a font and a size, "
                          "<span style='color:#c00000'>a colour</span>, lists and tables.</p>"
                          "<ul><li>Home, Insert and View</li><li>Undo and redo up top</li></ul>");
  return !Pad.grab().save(Args.value(Shot + 1));
}
