// The progress window of a transfer: only its Cancel button ends it.
#include "online/progress_window.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "support/gui_support.h"
#include "widgets/dialog_support.h"

namespace orna {
namespace {

using testing::EnsureGuiApp;

TEST(ProgressWindow, ShowsCaptionStatusAndRateAndOnlyCancelEndsIt) {
  EnsureGuiApp();
  QWidget owner;
  owner.show();
  QtProgressWindow progress;
  bool cancelled = false;
  // The flag records that the cancel action ran, which tells a press of Cancel from the Escape key
  // and the close box tried below.
  progress.SetCancelAction([&] { cancelled = true; });
  progress.Open(static_cast<QWidget*>(&owner), "Sending", "Sending Data......");
  QDialog* window = progress.Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parentWidget(), &owner);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  EXPECT_EQ(window->windowTitle(), "Sending");
  EXPECT_EQ(FindControl<QLabel>(window, 800)->text(), "Sending Data......");
  progress.SetRate("83");
  EXPECT_EQ(FindControl<QLabel>(window, 802)->text(), "83");

  // Escape and the close box leave the transfer running.
  QTest::keyClick(window, Qt::Key_Escape);
  // close() delivers its close event before it returns, so the next checks already see whether the
  // window refused it.
  window->close();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(cancelled);

  // The click runs the action and hides the window before it returns; Close() still follows, and
  // after it Window() must be null.
  FindControl<QPushButton>(window, 803)->click();
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(window->isVisible());

  progress.Close();
  EXPECT_EQ(progress.Window(), nullptr);
  progress.Close();  // closing a closed window does nothing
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
