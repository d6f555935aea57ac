// The windows' Windows-1252 conversion: every byte reads as the code page's character and
// writes back to the same byte; characters the code page lacks become "?".
#include <QtTest>

#include "common/Text1252.h"

using namespace brevora;

class Text1252Test : public QObject {
  Q_OBJECT
 private slots:
  // One string holds every byte value from 0 to 255; reading must give exactly 256 characters, so
  // no byte is dropped or merged, and writing must give the same bytes back.
  void everyByteReadsAndWritesBack() {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    const QString text = FromCp1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(ToCp1252(text), all);
  }

  void charactersOfTheCodePage_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("euro and quotes") << QByteArray("\x80 \x84\x93\x94") << QString::fromUtf8("€ „“”");
    QTest::newRow("umlauts") << QByteArray("Gr\xFC\xDF\x65 \xC4\xD6") << QString::fromUtf8("Grüße ÄÖ");
    // The five places the code page leaves free read as the control character of the same number,
    // 0x81 becoming U+0081, so they write back as well.
    QTest::newRow("free places") << QByteArray("\x81\x8D\x8F\x90\x9D") << QString::fromUtf8("\u0081\u008D\u008F\u0090\u009D");
    QTest::newRow("last of the high half") << QByteArray("\x9F\x9E") << QString::fromUtf8("Ÿž");
  }
  void charactersOfTheCodePage() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(FromCp1252(bytes.toStdString()), text);
    QCOMPARE(QByteArray::fromStdString(ToCp1252(text)), bytes);
  }

  void charactersBeyondItBecomeAQuestionMark() {
    QCOMPARE(ToCp1252(QString::fromUtf8("a\u4e2db")), std::string("a?b"));
    // A surrogate pair gives a single "?", and so does a lone high surrogate (0xD800) between two
    // letters.
    QCOMPARE(ToCp1252(QString::fromUtf8("a😀b")), std::string("a?b"));  // one mark for the pair
    QString lone = QStringLiteral("a");
    lone += QChar(0xD800);
    lone += QLatin1Char('b');
    QCOMPARE(ToCp1252(lone), std::string("a?b"));
    QCOMPARE(ToCp1252(QString::fromUtf8("\u0100\u2028")), std::string("??"));
  }
};

// No widgets are built, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(Text1252Test)
#include "text1252_test.moc"
