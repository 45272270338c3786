// The Port dialog (600) and the CPU dialog (111), driven as the user drives them.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTranslator>
#include <QTreeWidget>
#include <set>
#include <vector>

#include "link/cpu_dialog.h"
#include "link/port_dialog.h"
#include "support/dialog_driver.h"
#include "support/gui_support.h"
#include "support/memory_profile.h"
#include "widgets/dialog_support.h"

namespace orna {
namespace {

using testing::ClickControl;
using testing::EnsureGuiApp;
using testing::MemoryProfile;
using testing::WithModal;

std::string Binding(MemoryProfile& profile, int com) {
  return profile.GetString("PORT", "COM" + std::to_string(com) + "Device", "<none>", 259);
}

void TypeDevice(QDialog& dialog, const QString& text) { testing::Type(dialog, port_ctl::kDeviceEdit, text); }

// One run of the Port dialog: the mode it opens with, the radio button clicked, and the mode
// expected after OK. Button 1106 stands for a single CPU and 1107 for redundancy.
struct CpuModeCase {
  const char* name;
  int16_t before;
  int click;  // 1106, 1107, or 0 to leave the radio buttons as they opened
  bool redundancyCheckedAtOpening;
  int16_t after;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; failures then print the case name instead of raw bytes.
void PrintTo(const CpuModeCase& c, std::ostream* os) { *os << c.name; }

class PortDialogCpuMode : public ::testing::TestWithParam<CpuModeCase> {};

TEST_P(PortDialogCpuMode, OkStoresTheListSelectionAndTheMode) {
  EnsureGuiApp();
  const CpuModeCase c = GetParam();
  LinkState link;
  link.port = ChoosePort("COM2", nullptr);
  link.cpuMode = c.before;
  MemoryProfile profile;
  bool ok = false;
  WithModal([&] { ok = RunPortDialog(nullptr, link, profile); },
            [&](QDialog& dialog) {
              EXPECT_EQ(dialog.windowTitle(), "COM Port");
              auto* ports = FindControl<QComboBox>(&dialog, port_ctl::kPortList);
              ASSERT_EQ(ports->count(), 8);
              EXPECT_EQ(ports->currentIndex(), 1);
              EXPECT_TRUE(ports->itemText(0).startsWith("COM1"));
              EXPECT_TRUE(ports->itemText(7).startsWith("COM8"));
              EXPECT_EQ(FindControl<QRadioButton>(&dialog, port_ctl::kRedundancy)->isChecked(),
                        c.redundancyCheckedAtOpening);
              EXPECT_EQ(FindControl<QRadioButton>(&dialog, port_ctl::kSingle)->isChecked(),
                        !c.redundancyCheckedAtOpening);
              ports->setCurrentIndex(5);
              if (c.click) ClickControl(dialog, c.click);
              ClickControl(dialog, kOkButtonId);
            });
  EXPECT_TRUE(ok);
  EXPECT_EQ(link.port.name, "COM6");
  EXPECT_EQ(link.cpuMode, c.after);
  EXPECT_TRUE(profile.values.empty()) << "no binding was changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, PortDialogCpuMode,
                         ::testing::Values(CpuModeCase{"SingleToRedundancy", 0, port_ctl::kRedundancy, false, 1},
                                           CpuModeCase{"CpuBStaysRedundancyAsOne", 2, 0, true, 1},
                                           CpuModeCase{"RedundancyToSingle", 1, port_ctl::kSingle, true, 0},
                                           CpuModeCase{"SingleStays", 0, 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PortDialog, CancelKeepsPortModeAndBindings) {
  EnsureGuiApp();
  LinkState link;
  link.port = ChoosePort("COM4", nullptr);
  link.cpuMode = 2;
  MemoryProfile profile;
  bool ok = true;
  WithModal([&] { ok = RunPortDialog(nullptr, link, profile); },
            [&](QDialog& dialog) {
              FindControl<QComboBox>(&dialog, port_ctl::kPortList)->setCurrentIndex(0);
              TypeDevice(dialog, "/dev/ttyUSB7");
              ClickControl(dialog, port_ctl::kSingle);
              ClickControl(dialog, kCancelButtonId);
            });
  EXPECT_FALSE(ok);
  EXPECT_EQ(link.port.name, "COM4");
  EXPECT_EQ(link.cpuMode, 2);
  EXPECT_TRUE(profile.values.empty());
}

TEST(PortDialog, EachComNameKeepsTheDeviceTypedForIt) {
#ifdef _WIN32
  const char* const kComFourOpens = "COM4";  // Windows opens its ports by their names
#else
  const char* const kComFourOpens = "/dev/ttyS3";
#endif
  EnsureGuiApp();
  LinkState link;
  MemoryProfile profile;
  profile.values["PORT/COM5Device"] = "/dev/ttyACM0";
  profile.values["PORT/COM6Device"] = "/dev/ttyUSB1";
  WithModal([&] { RunPortDialog(nullptr, link, profile); },
            [&](QDialog& dialog) {
              auto* ports = FindControl<QComboBox>(&dialog, port_ctl::kPortList);
              auto* device = FindControl<QLineEdit>(&dialog, port_ctl::kDeviceEdit);
              // Beside each name: its binding, or the device it opens by default.
              EXPECT_TRUE(ports->itemText(3).contains(kComFourOpens)) << ports->itemText(3).toStdString();
              EXPECT_TRUE(ports->itemText(4).contains("/dev/ttyACM0"));
              ports->setCurrentIndex(2);
              TypeDevice(dialog, "  /dev/pts/42 ");
              EXPECT_TRUE(ports->itemText(2).contains("/dev/pts/42"));
              ports->setCurrentIndex(4);
              EXPECT_EQ(device->text(), "/dev/ttyACM0");
              TypeDevice(dialog, "/dev/serial/by-id/usb-Plant_Adapter_A1-if00");
              ports->setCurrentIndex(5);
              device->clear();  // back to the default device
              ports->setCurrentIndex(2);
              EXPECT_EQ(device->text(), "/dev/pts/42");
              // A binding is one line of the profile: control characters cannot go in.
              device->insert(QStringLiteral("\n"));
              device->insert(QStringLiteral("\t"));
              EXPECT_EQ(device->text(), "/dev/pts/42");
              ClickControl(dialog, kOkButtonId);
            });
  EXPECT_EQ(profile.reads, 1u) << "the bindings are read once";
  EXPECT_EQ(profile.batches, std::vector<size_t>{3}) << "and the changed ones written at once";
  EXPECT_EQ(link.port, (PortChoice{"COM3", "/dev/pts/42", ""})) << "the device shown is the one the link opens";
  EXPECT_EQ(Binding(profile, 3), "/dev/pts/42");
  EXPECT_EQ(Binding(profile, 5), "/dev/serial/by-id/usb-Plant_Adapter_A1-if00");
  EXPECT_EQ(Binding(profile, 6), "");
  EXPECT_EQ(Binding(profile, 1), "<none>") << "untouched names write nothing";
}

TEST(PortDialog, APortIsNamedAsItsUsersNameItAndOnlyOnce) {
  struct Case {
    const char *name, *device, *shown;
  } cases[] = {
      {"COM5", "COM5", "COM5"},                                  // Windows: the port itself
      {"COM5", "\\\\.\\COM5", "COM5"},                             // its system location
      {"COM12", "com12", "COM12"},                               // names are not case-sensitive there
      {"COM1", "COM10", "COM1    COM10"},                        // another port
      {"COM1", "/dev/ttyUSB0", "COM1    /dev/ttyUSB0"},          // Linux: the device it opens
      {"COM2", "rfc2217://plc:4001", "COM2    rfc2217://plc:4001"},
  };
  for (const Case& c : cases) EXPECT_EQ(PortChoiceText(c.name, c.device), c.shown) << c.device;
  EXPECT_EQ(UserPortName("\\\\.\\COM12"), "COM12");
  EXPECT_EQ(UserPortName("/dev/ttyS0"), "/dev/ttyS0");
}

TEST(PortDialog, AProfileThatCannotBeWrittenKeepsTheDialogOpenAndTheLinkAsItWas) {
  EnsureGuiApp();
  LinkState link;
  link.port = ChoosePort("COM1", nullptr);
  MemoryProfile profile;
  profile.writable = false;
  bool ok = true;
  WithModal([&] { ok = RunPortDialog(nullptr, link, profile); },
            [&](QDialog& dialog) {
              FindControl<QComboBox>(&dialog, port_ctl::kPortList)->setCurrentIndex(6);
              TypeDevice(dialog, "/dev/ttyUSB0");
              ClickControl(dialog, port_ctl::kRedundancy);
              ClickControl(dialog, kOkButtonId);
              EXPECT_TRUE(dialog.isVisible());
              auto* error = FindControl<QLabel>(&dialog, port_ctl::kBindingError);
              EXPECT_TRUE(error->isVisibleTo(&dialog));
              EXPECT_TRUE(error->text().contains("COM7"));
              EXPECT_TRUE(error->text().contains(MemoryProfile::kRefusal));  // and why
              ClickControl(dialog, kCancelButtonId);
            });
  EXPECT_FALSE(ok);
  EXPECT_EQ(link.port.name, "COM1");
  EXPECT_EQ(link.cpuMode, 0);
}

// Nothing is known of the bindings: the chosen COM name opens no device, and the
// connect will say why, rather than open a default one.
TEST(PortDialog, ASettingsFileThatCannotBeReadBindsTheChosenNameToNothing) {
  EnsureGuiApp();
  LinkState link;
  link.port = ChoosePort("COM1", nullptr);
  MemoryProfile profile;
  profile.unreadable = "/cfg/Orna32.ini: Is a directory";
  bool ok = false;
  WithModal([&] { ok = RunPortDialog(nullptr, link, profile); },
            [&](QDialog& dialog) {
              FindControl<QComboBox>(&dialog, port_ctl::kPortList)->setCurrentIndex(3);
              ClickControl(dialog, kOkButtonId);
            });
  EXPECT_TRUE(ok);
  EXPECT_EQ(profile.reads, 1u);
  EXPECT_EQ(link.port.name, "COM4");
  EXPECT_EQ(link.port.device, "");
  EXPECT_NE(link.port.unbound.find("/cfg/Orna32.ini: Is a directory"), std::string::npos) << link.port.unbound;
  EXPECT_TRUE(profile.writes.empty());
}

// One run of the CPU dialog, where 1201 selects CPU-A (mode 1) and 1202 selects CPU-B (mode 2).
// The last two fields are the return value and the mode left in the caller's variable.
struct CpuChoiceCase {
  const char* name;
  int16_t before;
  bool cpuACheckedAtOpening;
  int click;   // 1201, 1202 or 0
  int button;  // 1 OK, 2 Cancel
  bool chosen;
  int16_t after;
};
void PrintTo(const CpuChoiceCase& c, std::ostream* os) { *os << c.name; }

class CpuDialog : public ::testing::TestWithParam<CpuChoiceCase> {};

TEST_P(CpuDialog, OpensOnTheCurrentCpuAndStoresTheChoiceOnOk) {
  EnsureGuiApp();
  const CpuChoiceCase c = GetParam();
  QtCpuChooser chooser(nullptr);
  int16_t mode = c.before;
  bool chosen = !c.chosen;
  WithModal([&] { chosen = chooser.ChooseCpu(mode); },
            [&](QDialog& dialog) {
              EXPECT_EQ(dialog.windowTitle(), "Select CPU");
              EXPECT_EQ(FindControl<QRadioButton>(&dialog, cpu_ctl::kCpuA)->isChecked(), c.cpuACheckedAtOpening);
              EXPECT_EQ(FindControl<QRadioButton>(&dialog, cpu_ctl::kCpuB)->isChecked(), !c.cpuACheckedAtOpening);
              if (c.click) ClickControl(dialog, c.click);
              ClickControl(dialog, c.button);
            });
  EXPECT_EQ(chosen, c.chosen);
  EXPECT_EQ(mode, c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, CpuDialog,
                         ::testing::Values(CpuChoiceCase{"KeepCpuA", 1, true, 0, 1, true, 1},
                                           CpuChoiceCase{"CpuAToCpuB", 1, true, cpu_ctl::kCpuB, 1, true, 2},
                                           CpuChoiceCase{"CpuBToCpuA", 2, false, cpu_ctl::kCpuA, 1, true, 1},
                                           CpuChoiceCase{"SingleOpensOnCpuB", 0, false, 0, 1, true, 2},
                                           CpuChoiceCase{"CancelKeepsTheMode", 2, false, cpu_ctl::kCpuA, 2, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Puts a mark before every text it is asked for: a text shown without it never
// went through translation.
const QString kMark = QString::fromUtf8("\xE2\x80\xB9");
// Needs no translation file: it answers each lookup itself by marking the source text, whatever
// the context.
class MarkingTranslator : public QTranslator {
 public:
  // A translator with nothing loaded reports itself empty, and installTranslator returns false for
  // an empty one, so this override is what lets the installation succeed.
  bool isEmpty() const override { return false; }
  QString translate(const char*, const char* source, const char*, int) const override {
    return kMark + QString::fromUtf8(source);
  }
};

// The words a dialog shows (the COM list shows devices, not words) and its fields'
// names and labels.
void ExpectTranslatedAndLabelled(QDialog& dialog) {
  // findChildren searches the whole widget tree, so texts inside nested groups are collected as
  // well. Empty texts are skipped later, since a label or button without words has nothing to
  // translate.
  std::vector<QString> texts{dialog.windowTitle()};
  for (QLabel* l : dialog.findChildren<QLabel*>()) texts.push_back(l->text());
  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) texts.push_back(b->text());
  for (QGroupBox* g : dialog.findChildren<QGroupBox*>()) texts.push_back(g->title());
  for (QTreeWidget* t : dialog.findChildren<QTreeWidget*>())
    for (int c = 0; c < t->columnCount(); ++c) texts.push_back(t->headerItem()->text(c));
  for (const QString& text : texts)
    if (!text.isEmpty()) {
      EXPECT_TRUE(text.startsWith(kMark)) << text.toStdString();
    }

  // A buddy is the widget a label's shortcut moves the focus to. Each line edit must have one
  // besides its accessible name, while lists and tables need only the name.
  std::set<QWidget*> buddies;
  for (QLabel* l : dialog.findChildren<QLabel*>())
    if (l->buddy()) buddies.insert(l->buddy());
  for (QLineEdit* e : dialog.findChildren<QLineEdit*>()) {
    // The controlId property is printed to tell which field failed, as the widgets are otherwise
    // alike in the output.
    EXPECT_FALSE(e->accessibleName().isEmpty()) << "edit " << e->property("controlId").toInt();
    EXPECT_EQ(buddies.count(e), 1u) << "edit " << e->property("controlId").toInt();
  }
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (qobject_cast<QComboBox*>(w) || qobject_cast<QTreeWidget*>(w)) {
      EXPECT_FALSE(w->accessibleName().isEmpty()) << "list " << w->property("controlId").toInt();
    }
  }
}

TEST(LinkDialogs, ShowTranslatedTextsAndNameEveryFieldByItsLabel) {
  EnsureGuiApp();
  MarkingTranslator translator;
  ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
  LinkState link;
  MemoryProfile profile;
  WithModal([&] { RunPortDialog(nullptr, link, profile); },
            [&](QDialog& dialog) {
              ExpectTranslatedAndLabelled(dialog);
              EXPECT_EQ(FindControl<QLineEdit>(&dialog, port_ctl::kDeviceEdit)->accessibleName(), kMark + "Device:");
              EXPECT_FALSE(FindControl<QLineEdit>(&dialog, port_ctl::kDeviceEdit)->placeholderText().isEmpty());
              ClickControl(dialog, kCancelButtonId);
            });
  QtCpuChooser chooser(nullptr);
  int16_t mode = 1;
  WithModal([&] { chooser.ChooseCpu(mode); },
            [&](QDialog& dialog) {
              ExpectTranslatedAndLabelled(dialog);
              EXPECT_FALSE(FindControl<QGroupBox>(&dialog, cpu_ctl::kCpuBox)->accessibleName().isEmpty());
              ClickControl(dialog, kCancelButtonId);
            });
  QCoreApplication::removeTranslator(&translator);
}

TEST(PortDialog, TheSystemPortTableShowsEveryColumnWhole) {
  EnsureGuiApp();
  LinkState link;
  MemoryProfile profile;
  WithModal([&] { RunPortDialog(nullptr, link, profile); },
            [&](QDialog& dialog) {
              auto* table = FindControl<QTreeWidget>(&dialog, port_ctl::kSystemPorts);
              ASSERT_NE(table, nullptr);
              // As it opens, with whatever ports the system has (none here, or a few
              // without descriptions), the header is read whole.
              int opened = 0;
              for (int c = 0; c < table->columnCount(); ++c) opened += table->header()->sectionSize(c);
              EXPECT_GE(table->viewport()->width(), opened) << "as it opens, the last column is cut";
              // A port as an adapter with a long by-id name and description reports it.
              auto* item = new QTreeWidgetItem(table);
              item->setText(0, "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0");
              item->setText(1, "USB-Serial Controller D with a long description");
              item->setText(2, "Prolific Technology Inc.");
              item->setText(3, "ABCDEF0123456789");
              QApplication::processEvents();
              const QFontMetrics metrics(table->font());
              int needed = 0;
              for (int c = 0; c < table->columnCount(); ++c) {
                SCOPED_TRACE(c);
                EXPECT_GE(table->header()->sectionSize(c), metrics.horizontalAdvance(item->text(c)));
                needed += table->header()->sectionSize(c);
              }
              EXPECT_GE(table->viewport()->width(), needed) << "the last column is cut or scrolled away";
              ClickControl(dialog, kCancelButtonId);
            });
}

}  // namespace
}  // namespace orna
