#include "print/preview_dialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "print/report_pages.h"
#include "views/dialog_support.h"

namespace orna {
namespace {

// A page at a readable scale, if the screen has the room.
const QSize kPreferredSize(720, 860);
// What a title bar and the window's borders may take.
const QSize kWindowFrame(16, 48);

}  // namespace

QSize PreviewWindowSize(const QSize& available) {
  return kPreferredSize.boundedTo(available - kWindowFrame).expandedTo(QSize(200, 200));
}

PreviewDialog::PreviewDialog(QWidget* parent, ReportDocument doc)
    : QDialog(parent), doc_(std::move(doc)), printer_(QPrinter::HighResolution) {
  TagControl(this, 630);
  setWindowTitle(tr("Preview"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  printer_.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  printer_.setDocName(ReportText(doc_.fileName));

  preview_ = new QPrintPreviewWidget(&printer_, this);
  preview_->setZoomMode(QPrintPreviewWidget::FitToWidth);
  connect(preview_, &QPrintPreviewWidget::paintRequested, this, &PreviewDialog::Paint);

  auto* zoomIn = new QToolButton(this);
  zoomIn->setText(tr("Zoom In"));
  connect(zoomIn, &QToolButton::clicked, preview_, [this] { preview_->zoomIn(); });
  auto* zoomOut = new QToolButton(this);
  zoomOut->setText(tr("Zoom Out"));
  connect(zoomOut, &QToolButton::clicked, preview_, [this] { preview_->zoomOut(); });
  auto* fit = new QToolButton(this);
  fit->setText(tr("Fit Width"));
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
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  resize(screen ? PreviewWindowSize(screen->availableGeometry().size()) : kPreferredSize);
  GiveMnemonics(this);
  ShowFocusRings(this);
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
