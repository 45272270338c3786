#include "print/preview_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "print/report_pages.h"
#include "views/dialog_support.h"

namespace orna {

PreviewDialog::PreviewDialog(QWidget* parent, ReportDocument doc)
    : QDialog(parent), doc_(std::move(doc)), printer_(QPrinter::HighResolution) {
  TagControl(this, 630);
  setWindowTitle(QStringLiteral("Preview"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  printer_.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  printer_.setDocName(ReportText(doc_.fileName));

  preview_ = new QPrintPreviewWidget(&printer_, this);
  preview_->setZoomMode(QPrintPreviewWidget::FitToWidth);
  connect(preview_, &QPrintPreviewWidget::paintRequested, this, &PreviewDialog::Paint);

  auto* zoomIn = new QToolButton(this);
  zoomIn->setText(QStringLiteral("Zoom In"));
  connect(zoomIn, &QToolButton::clicked, preview_, [this] { preview_->zoomIn(); });
  auto* zoomOut = new QToolButton(this);
  zoomOut->setText(QStringLiteral("Zoom Out"));
  connect(zoomOut, &QToolButton::clicked, preview_, [this] { preview_->zoomOut(); });
  auto* fit = new QToolButton(this);
  fit->setText(QStringLiteral("Fit Width"));
  connect(fit, &QToolButton::clicked, preview_, &QPrintPreviewWidget::fitToWidth);
  for (QToolButton* b : {zoomIn, zoomOut, fit}) b->setFocusPolicy(Qt::NoFocus);

  QDialogButtonBox* buttons = MakeOkCancelButtons(this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);

  auto* tools = new QHBoxLayout;
  tools->addWidget(zoomIn);
  tools->addWidget(zoomOut);
  tools->addWidget(fit);
  tools->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(preview_, 1);
  layout->addWidget(buttons);
  resize(720, 860);
}

int PreviewDialog::PageCount() const { return preview_->pageCount(); }

void PreviewDialog::Paint(QPrinter* printer) {
  QPainter painter;
  if (!painter.begin(printer)) return;
  ReportPages pages(doc_, printer, printer->pageRect(QPrinter::DevicePixel).size());
  for (int i = 0; i < pages.PageCount(); ++i) {
    if (i > 0) printer->newPage();
    pages.DrawPage(painter, i);
  }
}

}  // namespace orna
