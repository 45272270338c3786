#include "app/screenshot.h"

#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <cstdio>

#include "app/editor_session.h"
#include "app/ids.h"
#include "widgets/dialog_support.h"

namespace orna {

namespace {

class StderrMessages final : public MessagePort {
 public:
  // Yes/no questions, with or without a Cancel button, get No; every other style gets Cancel.
  int Show(const MessageBoxRequest& box) override {
    std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
    return box.style == BoxStyle::QUESTION_YES_NO || box.style == BoxStyle::QUESTION_YES_NO_CANCEL ? BUTTON_NO
                                                                                                   : BUTTON_CANCEL;
  }
};

}  // namespace

int SaveScreenshot(const std::string& projectFile, const std::string& pngFile) {
  StderrMessages messages;
  SessionOptions options;
  options.messages = &messages;
  EditorSession session(std::move(options));
  if (session.Logic().OpenFile(projectFile) != 0) return 1;

  MainWindow& window = session.Window();
  window.show();
  // The first receive frame selected, as a user who clicked it would see it.
  if (auto* list = FindControl<QListWidget>(&window, ID_RECEIVE_LIST); list && list->count() > 1)
    list->setCurrentRow(0);
  QApplication::processEvents();
  if (!window.grab().save(QString::fromStdString(pngFile), "PNG")) {
    std::fprintf(stderr, "Cannot write %s\n", pngFile.c_str());
    return 1;
  }
  return 0;
}

}  // namespace orna
