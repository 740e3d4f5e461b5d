#include "tools/ToolOutput.h"

#include "tools/PlainText.h"

#include <QByteArrayView>
#include <QFile>
#include <QIODevice>
#include <QStringDecoder>
#include <cstdio>

namespace {

// One of the process's streams, passing on text only. What the text stream writes is UTF-8
// that may end inside a character; the decoder keeps that part for the next write.
class TextOnly : public QIODevice {
  public:
    explicit TextOnly(FILE* stream) {
        file_.open(stream, QIODevice::WriteOnly | QIODevice::Unbuffered);
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        const QByteArray shown = PlainText::Escaped(decoder_(QByteArrayView(data, size))).toUtf8();
        if (file_.write(shown) != shown.size())
            return -1;
        file_.flush();
        return size;
    }

  private:
    QFile file_;
    QStringDecoder decoder_{QStringDecoder::Utf8};
};

struct Stream {
    explicit Stream(FILE* file) : device(file), text(&device) {}
    TextOnly device; // made before the text stream and gone after it, which flushes into it
    QTextStream text;
};

} // namespace

QTextStream& Out() {
    static Stream s(stdout);
    return s.text;
}

QTextStream& Err() {
    static Stream s(stderr);
    return s.text;
}

int Fail(ExitCode code, const QString& message) {
    Err() << "corvella-ini: " << message << Qt::endl;
    return code;
}
