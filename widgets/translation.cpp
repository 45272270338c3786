/*
 * Keeps the string table in step with the installed translators: it is translated once at
 * application start and again on each LanguageChange the application object receives.
 */
#include "widgets/translation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>

#include "res/strings.h"

namespace orna {
namespace {

void TranslateTableNow() {
  TranslateStringTable([](std::string_view source) {
    // translate() needs a null-terminated string, which a string_view does not promise.
    std::string key(source);
    QString text = QCoreApplication::translate(kStringTableContext, key.c_str());
    return text.toStdString();
  });
}

// Installing or removing a translator sends LanguageChange to the application object.
class LanguageWatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A filter on the application object sees the events of other objects too, hence the check of
    // `watched`.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange) TranslateTableNow();
    return false;
  }
};

}  // namespace

void FollowTranslatorsForStringTable() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // The application owns the watcher; QPointer turns null when it is deleted, so a later
  // application object gets a new one.
  static QPointer<LanguageWatcher> watcher;
  if (!watcher) {
    watcher = new LanguageWatcher(app);
    app->installEventFilter(watcher);
  }
  TranslateTableNow();
}

QString TableText(int id) {
  std::string_view text = LoadString(id);
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

namespace {
void FollowFromTheStart() { FollowTranslatorsForStringTable(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(FollowFromTheStart)

}  // namespace orna
