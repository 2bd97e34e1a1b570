// The report's text reaches the stream as QString::toUtf8 would write it.

#include "MemoryStream.h"
#include "StreamDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QString units(std::initializer_list<char16_t> codeUnits)
{
    QString text;
    for (const char16_t unit : codeUnits)
        text += QChar(unit);
    return text;
}

TEST(StreamDocument, WritesTextAsQtEncodesItToUtf8)
{
    const std::vector<QString> pieces = {
        QStringLiteral("  <tr><td> ./plain/</td></tr>\r\n"),
        units({0x7f, 0x80, 0xe9, 0x7ff, 0x800, 0x202f, 0xfffd, 0xffff}), // each width's first and last
        units({0xfeff, u'x'}),                                          // a byte order mark stays text
        units({0xd834, 0xdd1e, u'm'}),                                  // non-BMP: a surrogate pair
        units({u'a', 0xd834}),                                          // a high surrogate at the end
        units({0xd834, u'z'}),                                          // followed by no low one
        units({0xdd1e, u'a'}),                                          // a low surrogate alone
        units({0xd834, 0xd834, 0xdd1e}),                                // a high one before a pair
        QString(),
    };
    MemoryStream memory;
    StreamDocument document(memory.stream());
    std::string expected;
    for (const QString& piece : pieces) {
        document.write(piece);
        expected += piece.toUtf8().toStdString();
        EXPECT_EQ(memory.written(), expected) << "after " << piece.toStdString();
    }
    // Bytes of a CSV or JSON report go between the pieces as they are.
    document.write(std::string_view("\xff,\r\n"));
    document.write(QStringLiteral("end"));
    document.close();
    EXPECT_EQ(memory.written(), expected + "\xff,\r\nend");
}

} // namespace
