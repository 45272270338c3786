// The preview window (630): the report's pages as they will be printed.
#pragma once

#include <QDialog>
#include <QPrinter>

#include "print/report.h"

class QLabel;
class QPrintPreviewWidget;

namespace orna {

namespace preview_ctl {
inline constexpr int kDialog = 630;
}  // namespace preview_ctl

// The window's size on a screen with `available` room: the preferred size, made
// smaller where the room (less the window frame the system adds) is short.
QSize PreviewWindowSize(const QSize& available);

class PreviewDialog : public QDialog {
  Q_OBJECT

 public:
  PreviewDialog(QWidget* parent, ReportDocument doc);

  // The number of pages shown, once the window has laid them out.
  int PageCount() const;
  // The page shown, from 1.
  int CurrentPage() const;
  // Shows that page (kept within the document) and says which it is.
  void ShowPage(int page);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Paint(QPrinter* printer);

  ReportDocument doc_;
  QPrinter printer_;
  QPrintPreviewWidget* preview_ = nullptr;
  QLabel* page_ = nullptr;
};

}  // namespace orna
