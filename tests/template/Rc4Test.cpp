/*
 * Checks the Rc4 cipher three ways: against published key, plain and cipher vectors in both
 * directions; that one object's keystream carries on across apply calls, so data split into pieces
 * enciphers as one call would; and that keys of 0, 257 or 1000 bytes throw an Error with a fixed
 * message while keys of 1 and 256 bytes are accepted.
 */
#include "publish/Rc4.h"

#include "TemplateTestSupport.h"
#include "util/Error.h"

#include <gtest/gtest.h>

namespace quarmel::test {
namespace {

struct KnownAnswer {
    QByteArray key;
    QByteArray plain;
    QByteArray cipherHex;
};

// Published RC4 test vectors.
TEST(Rc4Test, KnownAnswers) {
    const KnownAnswer cases[] = {
        {"Key", "Plaintext", "bbf316e8d940af0ad3"},
        {"Wiki", "pedia", "1021bf0420"},
        {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
        {QByteArray::fromHex("0102030405"), QByteArray(16, '\0'),
         "b2396305f03dc027ccc3524a0a1118a8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(Rc4(c.key).apply(c.plain).toHex(), c.cipherHex);
        // Deciphering is the same operation, so a fresh Rc4 with the same key applied to the
        // cipher bytes must give back the plain text.
        EXPECT_EQ(Rc4(c.key).apply(QByteArray::fromHex(c.cipherHex)), c.plain);
    }
}

TEST(Rc4Test, KeystreamRunsOnAcrossCalls) {
    const QByteArray data = QByteArray(1000, 'q') + "tail";
    const QByteArray whole = Rc4("zeldrunapox").apply(data);
    Rc4 pieces("zeldrunapox");
    // The pieces of 1, 600, 0 and the remaining 403 bytes cover all 1004 bytes of data, and an
    // empty call must not move the keystream on.
    QByteArray joined = pieces.apply(data.left(1));
    joined += pieces.apply(data.mid(1, 600));
    joined += pieces.apply(QByteArray());
    joined += pieces.apply(data.mid(601));
    EXPECT_EQ(joined, whole);
    EXPECT_TRUE(Rc4("x").apply(QByteArray()).isEmpty());
}

TEST(Rc4Test, KeyLengthLimits) {
    for (qsizetype length : {0, 257, 1000}) {
        try {
            Rc4 rc4(QByteArray(length, 'k'));
            // Reached only when the constructor accepted the key without throwing.
            ADD_FAILURE() << "accepted a key of " << length << " bytes";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), QStringLiteral("RC4: Invalid key length"));
        }
    }
    EXPECT_NO_THROW(Rc4(QByteArray(1, 'k')));
    EXPECT_NO_THROW(Rc4(QByteArray(256, 'k')));
}

} // namespace
} // namespace quarmel::test
