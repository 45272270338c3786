// The progress window of a transfer: its Cancel, Escape and its close box end it.
#include "online/progress_window.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

#include "support/gui_support.h"
#include "widgets/dialog_support.h"

namespace orna {
namespace {

using testing::EnsureGuiApp;

TEST(ProgressWindow, ShowsCaptionStatusAndRateAndCancelEscapeOrTheCloseBoxEndIt) {
  EnsureGuiApp();
  QWidget owner;
  owner.show();
  const std::vector<std::pair<const char*, std::function<void(QDialog*)>>> ways = {
      {"Cancel", [](QDialog* w) { FindControl<QPushButton>(w, progress_ctl::kCancel)->click(); }},
      {"Escape", [](QDialog* w) { QTest::keyClick(w, Qt::Key_Escape); }},
      {"close box", [](QDialog* w) { w->close(); }},
  };
  for (const auto& [how, cancel] : ways) {
    SCOPED_TRACE(how);
    QtProgressWindow progress;
    int cancelled = 0;
    progress.SetCancelAction([&] { ++cancelled; });
    progress.Open(static_cast<QWidget*>(&owner), "Sending", "Sending Data......");
    QDialog* window = progress.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &owner);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Sending");
    EXPECT_EQ(FindControl<QLabel>(window, progress_ctl::kStatus)->text(), "Sending Data......");
    EXPECT_EQ(FindControl<QPushButton>(window, progress_ctl::kCancel)->text(), "&Cancel");
    progress.SetRate("83");
    EXPECT_EQ(FindControl<QLabel>(window, progress_ctl::kRate)->text(), "83");
    cancel(window);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(window->isVisible());
    progress.Close();
    EXPECT_EQ(progress.Window(), nullptr);
    progress.Close();  // closing a closed window does nothing
  }
}

// A dialog opened over the owner meanwhile is the window the user looks at: the
// progress window belongs to it, so that it cannot end up behind it.
TEST(ProgressWindow, BelongsToTheTopmostWindow) {
  EnsureGuiApp();
  QWidget owner;
  owner.show();
  QDialog over(&owner);
  QWidget* parent = nullptr;
  QTimer::singleShot(0, [&] {
    QtProgressWindow progress;
    progress.Open(static_cast<QWidget*>(&owner), "Sending", "Waiting");
    parent = progress.Window()->parentWidget();
    progress.Close();
    over.reject();
  });
  over.exec();
  EXPECT_EQ(parent, &over);
}

TEST(ProgressWindow, GoesWithItsOwnerWithoutLeavingADanglingWindow) {
  EnsureGuiApp();
  // Declared outside the inner block to outlive the owner, whose destructor deletes the child
  // window by Qt's parent ownership.
  QtProgressWindow progress;
  {
    QWidget owner;
    progress.Open(static_cast<QWidget*>(&owner), "Receiving", "Receiving Data......");
    ASSERT_NE(progress.Window(), nullptr);
  }
  EXPECT_EQ(progress.Window(), nullptr);
  // A late rate and the closing call must not touch the deleted widgets.
  progress.SetRate("50");
  progress.Close();
}

}  // namespace
}  // namespace orna
