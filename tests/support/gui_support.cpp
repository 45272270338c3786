#include "support/gui_support.h"

#include <gtest/gtest.h>
#include <QAbstractButton>

#include "support/dialog_driver.h"
#include "support/qt_app.h"

namespace orna::testing {

void EnsureGuiApp() { TestApp<QApplication>(); }

void WithModal(const std::function<void()>& open, const std::function<void(QDialog&)>& script) {
  // The dialog exists only once `open` runs its event loop: it is looked for from there.
  OnModal step([&script](QDialog* dialog) { script(*dialog); }, OnModal::LEFT_OPEN_IS_REJECTED);
  open();
}

void ClickControl(QWidget& root, int id) {
  auto* button = FindControl<QAbstractButton>(&root, id);
  ASSERT_NE(button, nullptr) << "no button " << id;
  button->click();
}

}  // namespace orna::testing
