#include "print/preview_dialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "print/report_pages.h"
#include "widgets/dialog_support.h"
#include "widgets/screen_reader.h"

namespace orna {
namespace {

// A page at a readable scale, if the screen has the room.
const QSize kPreferredSize(720, 860);
// What a title bar and the window's borders may take.
const QSize kWindowFrame(16, 48);

}  // namespace

// Takes off the frame first and applies the minimum of 200 last, so the minimum wins on a tiny
// screen. An available area of 800 x 600 leaves 784 x 552 and gives 720 x 552; one of 210 x 220
// leaves 194 x 172 and gives 200 x 200.
QSize PreviewWindowSize(const QSize& available) {
  return kPreferredSize.boundedTo(available - kWindowFrame).expandedTo(QSize(200, 200));
}

PreviewDialog::PreviewDialog(QWidget* parent, ReportDocument doc)
    : QDialog(parent), doc_(std::move(doc)), printer_(QPrinter::HighResolution) {
  TagControl(this, preview_ctl::kDialog);
  setWindowTitle(tr("Preview"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  printer_.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  printer_.setDocName(ReportText(doc_.fileName));

  preview_ = new QPrintPreviewWidget(&printer_, this);
  preview_->setZoomMode(QPrintPreviewWidget::FitToWidth);
  preview_->setAccessibleName(tr("Report pages"));
  connect(preview_, &QPrintPreviewWidget::paintRequested, this, &PreviewDialog::Paint);

  // Each tool has its key as well as its button, and Tab reaches the buttons.
  auto tool = [this](const QString& text, const QKeySequence& key, auto action) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setShortcut(key);
    button->setToolTip(
        QStringLiteral("%1 (%2)").arg(QString(text).remove(QLatin1Char('&')), key.toString(QKeySequence::NativeText)));
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QToolButton::clicked, this, action);
    return button;
  };
  QToolButton* zoomIn = tool(tr("Zoom &In"), QKeySequence::ZoomIn, [this] { preview_->zoomIn(); });
  QToolButton* zoomOut = tool(tr("Zoom &Out"), QKeySequence::ZoomOut, [this] { preview_->zoomOut(); });
  QToolButton* fit = tool(tr("&Fit Width"), QKeySequence(QStringLiteral("Ctrl+0")), [this] { preview_->fitToWidth(); });
  QToolButton* previous =
      tool(tr("Pre&vious Page"), QKeySequence(Qt::Key_PageUp), [this] { ShowPage(preview_->currentPage() - 1); });
  QToolButton* next =
      tool(tr("&Next Page"), QKeySequence(Qt::Key_PageDown), [this] { ShowPage(preview_->currentPage() + 1); });
  // The page view would scroll by a screen on these keys: here they turn a page.
  for (QWidget* view : preview_->findChildren<QWidget*>()) view->installEventFilter(this);
  preview_->installEventFilter(this);
  page_ = new QLabel(this);
  page_->setObjectName(QStringLiteral("previewPage"));
  connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] { ShowPage(preview_->currentPage()); });

  QDialogButtonBox* buttons = MakeOkCancelButtons(this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  auto* print = buttons->addButton(tr("&Print..."), QDialogButtonBox::ActionRole);
  print->setObjectName(QStringLiteral("previewPrint"));
  connect(print, &QPushButton::clicked, this, [this] {
    QPrintDialog dialog(&printer_, this);
    if (dialog.exec() == QDialog::Accepted) preview_->print();
  });

  auto* tools = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{zoomIn, zoomOut, fit, previous, next, page_}) tools->addWidget(w);
  tools->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(preview_, 1);
  layout->addWidget(buttons);
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  resize(screen ? PreviewWindowSize(screen->availableGeometry().size()) : kPreferredSize);
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

int PreviewDialog::PageCount() const { return preview_->pageCount(); }

int PreviewDialog::CurrentPage() const { return preview_->currentPage(); }

// Acts only for the preview and its child widgets. With the focus elsewhere in the dialog, the
// buttons' own shortcuts do the same work.
bool PreviewDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    std::function<void()> act;
    // The page keys count only without a modifier, so Shift+Page Down still reaches the view.
    if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_PageDown)
      act = [this] { ShowPage(preview_->currentPage() + 1); };
    else if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_PageUp)
      act = [this] { ShowPage(preview_->currentPage() - 1); };
    else if (key->matches(QKeySequence::ZoomIn) ||
             (key->modifiers() & Qt::ControlModifier && key->key() == Qt::Key_Equal))
      act = [this] { preview_->zoomIn(); };
    else if (key->matches(QKeySequence::ZoomOut))
      act = [this] { preview_->zoomOut(); };
    else if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_0)
      act = [this] { preview_->fitToWidth(); };
    if (act) {
      // Qt sends a ShortcutOverride before the key press. Accepting it keeps the button's shortcut
      // from firing and lets the key arrive as a KeyPress, and acting only on the latter turns one
      // page per press, not two.
      if (event->type() == QEvent::KeyPress) act();
      event->accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void PreviewDialog::ShowPage(int page) {
  const int count = preview_->pageCount();
  if (count < 1) return;
  page = std::clamp(page, 1, count);
  if (page != preview_->currentPage()) preview_->setCurrentPage(page);
  const QString shown = tr("Page %1 of %2").arg(page).arg(count);
  if (shown == page_->text()) return;
  page_->setText(shown);
  // Said as it changes: the focus stays on the page view or the button that turned it.
  if (isVisible()) Announce(this, shown);
}

// Runs for the preview as well as for printing, and builds the pages anew each time because the
// printer's page size may have changed. If the painter cannot start, nothing is drawn.
void PreviewDialog::Paint(QPrinter* printer) {
  QPainter painter;
  if (!painter.begin(printer)) return;
  ReportPages pages(doc_, printer, printer->pageRect(QPrinter::DevicePixel).size());
  for (int i = 0; i < pages.PageCount(); ++i) {
    // The printer starts on its first page, so a new one is asked for only between pages: three
    // pages need two calls, and no blank sheet comes first.
    if (i > 0) printer->newPage();
    pages.DrawPage(painter, i);
  }
}

}  // namespace orna
