// The About box (610): the program's title, version and release date.
#pragma once

#include <QDialog>

namespace orna {

namespace about_ctl {
inline constexpr int kDialog = 610;
inline constexpr int kVersion = 611;
inline constexpr int kDate = 612;
}  // namespace about_ctl

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent);
};

// Runs the About box modally; OK, Enter and Escape close it.
void OpenAbout(QWidget* parent);

}  // namespace orna
