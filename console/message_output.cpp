/*
 * Installs, on Windows, a Qt message handler that writes each formatted message to standard error
 * in UTF-8.
 */
#include "console/message_output.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace orna {

#ifdef _WIN32
namespace {

void ToStandardError(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const QByteArray line = qFormatLogMessage(type, context, text).toUtf8();
  std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
  std::fputc('\n', stderr);
  // abort need not flush the stream, so a fatal message could be lost without this.
  std::fflush(stderr);
  if (type == QtFatalMsg) std::abort();
}

}  // namespace

void SendQtMessagesToStandardError() { qInstallMessageHandler(ToStandardError); }
#else
void SendQtMessagesToStandardError() {}
#endif

}  // namespace orna
