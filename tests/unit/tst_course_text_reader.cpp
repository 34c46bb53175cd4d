/*
 * Runs the same texts through two readers, CourseRecordsReader and the generic JSON path in
 * RecordsAsJson, and demands equal results. Each table row gives a text, says whether it is a
 * stored list or a reply, and says whether it must be refused. Both results are turned into a
 * string first, so records and refusals compare in the same way. A separate test places a text
 * right before an inaccessible page to catch reads past its end.
 */
#include "models/course_records_reader.h"
#include "models/json_fields.h"
#include "models/user_model.h"
#include "records_as_json.h"
// moc stumbles over raw JSON literals inside the test macros; it needs none of them.
#ifndef Q_MOC_RUN
#include <QtTest>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Turns a reading into comparable text: the records written as JSON, or one fixed word for a
// refusal. Just these two exception types count as a refusal, and others fail the test.
template <typename Read> QString outcome(Read read)
{
    try {
        return toQ(RecordsAsJson::written(read()).dump());
    } catch (const Json::exception &) {
    } catch (const std::invalid_argument &) {
    }
    // No dumped JSON can equal this bare word, so a refusal cannot be mistaken for a result.
    return "refused";
}

// Inserts the course as raw bytes, so broken JSON reaches the readers unchanged. The course sits
// at level four: root, payload, list, course.
QByteArray reply(const QByteArray &course)
{
    return R"({"payload":{"id":"u1","productVariants":[)" + course + "]}}";
}

// For example, nested(2) is [[]].
QByteArray nested(int arrays)
{
    return QByteArray(arrays, '[') + QByteArray(arrays, ']');
}

void addRows()
{
    QTest::addColumn<bool>("list"); // a stored course list, else a /user/me reply
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("refused");
    const QByteArray course = R"({"productVariantID":"pv-1","rating":"4.5","endDate":"2024-02-01",)"
                              R"("productVariantItems":[{"id":"7","availableFrom":"2024-01-01T08:00:00Z"}],)"
                              R"("product":{"productTitle":"Maths"}})";
    const QByteArray whole = reply(course);

    QTest::newRow("a whole reply") << false << whole << false;
    QTest::newRow("huge integer becomes a double")
        << false << reply(R"({"properties":{"n":123456789012345678901234567890}})") << false;
    // The first is the largest 64-bit unsigned value. The other two fit no 64-bit integer type,
    // yet are still accepted.
    QTest::newRow("largest unsigned, one past it, below the signed range")
        << false << reply(R"({"properties":[18446744073709551615,18446744073709551616,-9223372036854775809]})")
        << false;
    // 1e-400 is too small for a double and is accepted, while 1e400 in the next row is too large
    // and refused.
    QTest::newRow("minus zero and fractions")
        << false << reply(R"({"properties":[-0,-0.0,0.1,1e-400,2.5E+3]})") << false;
    QTest::newRow("number out of range") << false << reply(R"({"properties":[1e400]})") << true;
    // JSON allows no leading zero. Members that no record uses must be checked as strictly as the
    // others.
    QTest::newRow("number syntax in a member no record reads") << false << reply(R"({"unread":[01]})") << true;
    QTest::newRow("invalid UTF-8 byte") << false << reply("{\"productVariantTitle\":\"a\xff\"}") << true;
    // These two bytes spell "/" in a longer form than needed, which UTF-8 forbids.
    QTest::newRow("overlong UTF-8") << false << reply("{\"productVariantTitle\":\"\xc0\xaf\"}") << true;
    QTest::newRow("unpaired high surrogate") << false << reply(R"({"productVariantTitle":"\ud800x"})") << true;
    QTest::newRow("unpaired low surrogate") << false << reply(R"({"productVariantTitle":"\udc00"})") << true;
    QTest::newRow("control character in a text") << false << reply("{\"rating\":\"4\x01\"}") << true;
    QTest::newRow("escaped key") << false << reply("{\"rat\\u0069ng\":\"4\",\"x\\\"\":\"\\u00e9\\n\"}") << false;
    // The course object is four levels deep: 252 arrays in it reach 256, 253 one more.
    QTest::newRow("nested 256 deep") << false << reply("{\"properties\":" + nested(252) + "}") << false;
    QTest::newRow("nested 257 deep") << false << reply("{\"properties\":" + nested(253) + "}") << true;
    // Root and x are two levels, and 255 arrays make 257, so skipped values count towards the
    // depth as well.
    QTest::newRow("nested 257 deep where no record reads")
        << false << "{\"payload\":null,\"x\":{\"y\":" + nested(255) + "}}" << true;
    QTest::newRow("truncated in a text") << false << whole.left(whole.indexOf("Maths") + 2) << true;
    // The searched text is nine characters long, so the cut falls right behind the colon.
    QTest::newRow("truncated after a colon") << false << whole.left(whole.indexOf("\"rating\":") + 9) << true;
    QTest::newRow("last bracket missing") << false << whole.chopped(1) << true;
    QTest::newRow("trailing comma where no record reads") << false << reply(R"({"unread":[1,]})") << true;
    QTest::newRow("literal misspelt where no record reads") << false << reply(R"({"unread":tru})") << true;
    QTest::newRow("content after the root") << false << whole + " {}" << true;
    QTest::newRow("white space after the root") << false << whole + " \r\n\t" << false;
    // The size is given because the literal contains a NUL, where a length found by scanning would
    // stop. The bytes after the NUL would be refused if they were read.
    QTest::newRow("NUL byte ends the text") << false << QByteArray("{\"payload\":null}\n\0!+", 20) << false;
    QTest::newRow("NUL byte in a text") << false << QByteArray("{\"payload\":\"a\0\"}", 16) << true;
    QTest::newRow("byte order mark") << false << "\xEF\xBB\xBF" + whole << false;
    QTest::newRow("empty text") << false << QByteArray() << true;
    QTest::newRow("a scalar reply holds no user") << false << QByteArray(" 5 ") << false;
    // The first rating and endDate would each be refused alone. A value may be judged only once it
    // is known to be the last for its key.
    QTest::newRow("repeated key: the last value counts")
        << false << reply(R"({"rating":5,"rating":"4","endDate":"soon","endDate":null})") << false;
    QTest::newRow("repeated key: a wrong last value") << false << reply(R"({"rating":"4","rating":5})") << true;
    QTest::newRow("repeated payload: the last is null")
        << false << QByteArray(R"({"payload":{"id":7},"payload":null})") << false;
    QTest::newRow("phone present: mobile is not read")
        << false << QByteArray(R"({"payload":{"phone":"1","mobile":5}})") << false;
    QTest::newRow("no phone: mobile must be a text") << false << QByteArray(R"({"payload":{"mobile":5}})") << true;
    // The text is escaped twice, for C++ and for JSON. Decoded, it starts with a byte order mark
    // and ends with a space, and both are allowed.
    QTest::newRow("product as text") << false
                                     << reply(
                                            "{\"product\":\"\\ufeff{\\\"productTitle\\\":\\\"T\\\",\\\"x\\\":[1]} \"}")
                                     << false;
    QTest::newRow("product text with content after it")
        << false << reply("{\"product\":\"{\\\"productTitle\\\":\\\"T\\\"} x\"}") << true;
    QTest::newRow("item date as a number") << false << reply(R"({"productVariantItems":[{"availableTo":12}]})") << true;
    QTest::newRow("stored list") << true << "[" + course + "," + course + "]" << false;
    QTest::newRow("stored null") << true << QByteArray("null") << false;
    QTest::newRow("stored object") << true << QByteArray("{}") << true;
    // Elements that are not objects do not cause a refusal, but an object with a wrong member type
    // does, as the next row shows.
    QTest::newRow("stored elements that are not objects") << true << QByteArray(R"([5,"x",null,[1]])") << false;
    QTest::newRow("stored course of the wrong member type") << true << QByteArray(R"([{"rating":1}])") << true;
}

} // namespace

// The course records read straight from text: where a fast JSON reader is apt to differ from the
// generic one (numbers, UTF-8, nesting, truncation, repeated keys, values no record reads), it
// gives the same records or refuses the same texts.
class TestCourseTextReader : public QObject
{
    Q_OBJECT

private slots:
    void readsAsTheJsonReaders_data() { addRows(); }
    void readsAsTheJsonReaders()
    {
        QFETCH(bool, list);
        QFETCH(QByteArray, text);
        QFETCH(bool, refused);
        const QString expected = list ? outcome([&] { return RecordsAsJson::listThroughJson(text); })
                                      : outcome([&] { return RecordsAsJson::userThroughJson(text); });
        const QString actual = list ? outcome([&] { return CourseRecordsReader::courseList(text); })
                                    : outcome([&] { return CourseRecordsReader::userOfReply(text); });
        QCOMPARE(actual, expected);
        // Agreement alone would also hold if both readers were wrong in the same way, so the
        // outcome is checked against the table too.
        QCOMPARE(actual == "refused", refused);
    }

    // A text that ends right where its memory does: the reader reads behind the end only in a
    // copy of its own, never in the page that follows.
    void readsTextEndingAtAPage()
    {
        const QByteArray text = reply(R"({"productVariantID":"pv-1","rating":"4.5"})");
        const long page = sysconf(_SC_PAGESIZE);
        void *pages = mmap(nullptr, std::size_t(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(pages != MAP_FAILED);
        // Any access to the second page now ends the program, so reading even one byte too far
        // cannot go unnoticed.
        QVERIFY(mprotect(static_cast<char *>(pages) + page, std::size_t(page), PROT_NONE) == 0);
        // Puts the last byte of the text on the last byte of the first page. The text must be
        // shorter than a page.
        char *start = static_cast<char *>(pages) + page - text.size();
        memcpy(start, text.constData(), std::size_t(text.size()));
        const std::optional<UserModel> user =
            CourseRecordsReader::userOfReply(QByteArray::fromRawData(start, text.size()));
        // Unmapped before the checks, since a failing QVERIFY returns at once. The records must
        // therefore own their texts and not point into the input.
        munmap(pages, std::size_t(2 * page));
        QVERIFY(user && user->productVariants);
        QCOMPARE(user->productVariants->first().rating, QString("4.5"));
    }
};

QTEST_GUILESS_MAIN(TestCourseTextReader)
#include "tst_course_text_reader.moc"
