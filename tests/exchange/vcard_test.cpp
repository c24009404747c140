#include <gtest/gtest.h>

#include "core/test_support.h"
#include "exchange/vcard_mapping.h"
#include "exchange/vcard_reader.h"
#include "exchange/vcard_writer.h"

using namespace vm;

namespace {

// "FIELD=value" for every value, in the mapping's order.
QStringList fieldsOf(const RecordValues& values) {
    QStringList out;
    for (const auto& [name, text] : values) {
        out << QString::fromStdString(name) + "=" + QString::fromStdString(text);
    }
    return out;
}

VCard onlyCard(const QByteArray& bytes) {
    const VCardReadResult read = readVCards(bytes.toStdString());
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(read.cards.size(), 1u);
    return read.cards.empty() ? VCard() : read.cards.front();
}

TEST(VCardReader, Version3WithFoldingTypesAndEscapes) {
    const VCard card = onlyCard(
        "BEGIN:VCARD\r\n"
        "VERSION:3.0\r\n"
        "N:O'Brien;Mary Ann;Quinn;Dr.;PhD\r\n"
        "FN:Dr. Mary Ann Quinn O'Brien\r\n"
        "ORG:Acme\\, Inc.;Research\r\n"
        "TITLE:Head of R&D\\; Labs\r\n"
        "item1.ADR;TYPE=HOME:;;1 Home Rd;Springfield;IL;62701;USA\r\n"
        "ADR;type=WORK;type=pref:;Suite 5;12 Main St\\nBuilding B;Boston;MA;02110;U\r\n"
        " SA\r\n"
        "TEL;TYPE=HOME,VOICE:555-0100\r\n"
        "TEL;TYPE=WORK,FAX:555-0199\r\n"
        "TEL;TYPE=\"cell,pref\":555-0123\r\n"
        "EMAIL;TYPE=INTERNET:mary@example.com\r\n"
        "NOTE:Line one\\nLine two\\\\ with backslash\\, and comma: C:\\temp\r\n"
        "PHOTO;ENCODING=b;TYPE=JPEG:AAAA\r\n"
        "END:VCARD\r\n");
    EXPECT_EQ(card.version, "3.0");
    EXPECT_EQ(card.name.family, "O'Brien");
    EXPECT_EQ(card.name.suffix, "PhD");
    EXPECT_EQ(card.organization, "Acme, Inc.");
    EXPECT_EQ(card.title, "Head of R&D; Labs");
    ASSERT_EQ(card.addresses.size(), 2u);
    EXPECT_EQ(card.addresses[1].types, QStringList({"work", "pref"}));
    EXPECT_EQ(card.addresses[1].street, "12 Main St\nBuilding B");
    EXPECT_EQ(card.addresses[1].country, "USA");
    ASSERT_EQ(card.phones.size(), 3u);
    EXPECT_EQ(card.phones[2].types, QStringList({"cell", "pref"}));
    EXPECT_EQ(card.note, "Line one\nLine two\\ with backslash, and comma: C:\\temp");

    EXPECT_EQ(
        fieldsOf(recordFromVCard(card)),
        QStringList({"LNAME=O'Brien", "FNAME=Mary Ann", "MIDDLE=Q", "PREFIX=Dr.", "ORG=Acme, Inc.",
                     "TITLE=Head of R&D; Labs", "STREET=12 Main St", "STREET2=Suite 5",
                     "CITY=Boston", "STATE=MA", "ZIP=02110", "COUNTRY=USA", "PHONE=555-0123",
                     "PHONE2=555-0100", "FAX=555-0199", "EMAIL=mary@example.com",
                     "MEMO=Line one\r\nLine two\\ with backslash, and comma: C:\\temp"}));
}

TEST(VCardReader, Version4WithUrisPrefAndFoldedUtf8) {
    // The fold falls inside the two bytes of ü: lines are joined as bytes.
    const VCard card = onlyCard(
        "BEGIN:VCARD\n"
        "VERSION:4.0\n"
        "FN:J\xC3\n"
        "\t\xBCrgen M\xC3\xBCller\n"
        "ORG:M\xC3\xBCller GmbH\n"
        "ADR;TYPE=home;LABEL=\"Hauptstr. 1\\n10115 Berlin\":;;Hauptstr. 1;Berlin;;10115;Germany\n"
        "TEL;VALUE=uri;TYPE=\"voice,work\":tel:+49-30-1234567\n"
        "TEL;VALUE=uri;TYPE=voice;PREF=1:tel:+49-171-555\n"
        "EMAIL;TYPE=work:a@example.de\n"
        "EMAIL;PREF=1:b@example.de\n"
        "END:VCARD\n");
    EXPECT_EQ(card.formattedName, QString::fromUtf8("Jürgen Müller"));
    EXPECT_TRUE(card.name.isEmpty());
    // Read with the scheme or written back without it, a number is the same.
    for (const char* tel : {"TEL;VALUE=uri:tel:\v49-30-1\n", "TEL:49-30-1\n"}) {
        const VCard read = onlyCard(QByteArray("BEGIN:VCARD\nVERSION:4.0\n") + tel + "END:VCARD\n");
        ASSERT_EQ(read.phones.size(), 1u) << tel;
        EXPECT_EQ(read.phones[0].value, "49-30-1") << tel;
    }
    EXPECT_EQ(fieldsOf(recordFromVCard(card)),
              QStringList({QString::fromUtf8("LNAME=Müller"), QString::fromUtf8("FNAME=Jürgen"),
                           QString::fromUtf8("ORG=Müller GmbH"), "STREET=Hauptstr. 1",
                           "CITY=Berlin", "ZIP=10115", "COUNTRY=Germany", "PHONE=+49-171-555",
                           "PHONE2=+49-30-1234567", "EMAIL=b@example.de"}));
}

TEST(VCardReader, Version21QuotedPrintableAndCharsets) {
    const VCardReadResult read = readVCards(
        "BEGIN:VCARD\r\n"
        "VERSION:2.1\r\n"
        "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen\r\n"
        "ADR;WORK;PREF;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Stra=C3=9Fe 1=0D=0A=\r\n"
        "Hinterhaus;K=C3=B6ln;;50667;\r\n"
        "TEL;WORK;FAX:0221-99\r\n"
        "TEL;CELL:0171-1\r\n"
        "NOTE;CHARSET=windows-1252:Caf\xE9 \x80\r\n"
        "NOTE;CHARSET=x-unknown:plain\r\n"
        "END:VCARD\r\n"
        "BEGIN:VCARD\r\n"
        "VERSION:2.1\r\n"
        "N:Second\r\n");
    ASSERT_EQ(read.cards.size(), 2u);
    const VCard& card = read.cards[0];
    EXPECT_EQ(card.name.family, QString::fromUtf8("Müller"));
    ASSERT_EQ(card.addresses.size(), 1u);
    EXPECT_EQ(card.addresses[0].types, QStringList({"work", "pref"}));
    EXPECT_EQ(card.addresses[0].street, QString::fromUtf8("Straße 1\r\nHinterhaus"));
    EXPECT_EQ(card.addresses[0].locality, QString::fromUtf8("Köln"));
    EXPECT_EQ(card.phones[0].types, QStringList({"work", "fax"}));
    EXPECT_EQ(card.note, QString::fromUtf8("Café €\nplain"));
    EXPECT_EQ(read.cards[1].name.family, "Second");
    ASSERT_EQ(read.problems.size(), 2u);
    EXPECT_EQ(read.problems[0].line, 9);   // the unknown character set
    EXPECT_EQ(read.problems[1].line, 11);  // the card the file cuts off
}

TEST(VCardReader, PassesOverWhatIsNoCardAndNestedCards) {
    const VCardReadResult read = readVCards(
        "garbage before\n"
        "N:Outside\n"
        "BEGIN:VCARD\n"
        "VERSION:2.1\n"
        "N:Outer\n"
        "AGENT:\n"
        "BEGIN:VCARD\n"
        "N:Inner\n"
        "END:VCARD\n"
        "no colon here\n"
        "END:VCARD\n");
    ASSERT_EQ(read.cards.size(), 1u);
    EXPECT_EQ(read.cards[0].name.family, "Outer");
    EXPECT_EQ(read.problems.size(), 2u);
}

TEST(VCardWriter, EscapesFoldsAndReadsBackUnchanged) {
    VCard card;
    card.name = {"Ng;Lee", "Ann, Marie", "B", "Ms.", "Jr."};
    card.organization = QString::fromUtf8("Zürich Räte AG, Abteilung\\Ost");
    card.title = QString::fromUtf8("Leiterin ") + QString(40, QChar(0x00FC));  // folds in ü
    card.addresses.push_back(
        {{"work"}, "PO 1", "Floor 2", "1 Long Road", "Town", "ST", "12345", "Country"});
    card.phones.push_back({{"work", "voice", "pref"}, "555-1"});
    card.phones.push_back({{"fax"}, "555-2"});
    card.emails.push_back({{"internet"}, "a@b.c"});
    card.note = "multi\nline; note, with \\ and " + QString(100, 'x');
    for (const VCardVersion version : {VCardVersion::V3, VCardVersion::V4}) {
        const QByteArray bytes = writeVCard(card, version);
        for (const QByteArray& line : bytes.split('\n')) {
            EXPECT_LE(line.size(), 76) << line.constData();  // 75 and the CR
            EXPECT_TRUE(QString::fromUtf8(line).toUtf8() == line) << "split character";
        }
        const VCard back = onlyCard(bytes);
        EXPECT_EQ(back.name.family, card.name.family);
        EXPECT_EQ(back.name.given, card.name.given);
        EXPECT_EQ(back.name.suffix, card.name.suffix);
        EXPECT_EQ(back.formattedName, "Ms. Ann, Marie B Ng;Lee Jr.");
        EXPECT_EQ(back.organization, card.organization);
        EXPECT_EQ(back.title, card.title);
        ASSERT_EQ(back.addresses.size(), 1u);
        EXPECT_EQ(back.addresses[0].poBox, "PO 1");
        EXPECT_EQ(back.addresses[0].street, "1 Long Road");
        EXPECT_EQ(back.addresses[0].country, "Country");
        ASSERT_EQ(back.phones.size(), 2u);
        EXPECT_EQ(back.phones[0].types, QStringList({"work", "voice", "pref"}));
        EXPECT_EQ(back.emails[0].value, "a@b.c");
        EXPECT_EQ(back.note, card.note);
    }
    EXPECT_TRUE(writeVCard(card, VCardVersion::V4).contains("TEL;TYPE=work,voice;PREF=1:555-1"));
    EXPECT_TRUE(writeVCard(card, VCardVersion::V3).contains("TEL;TYPE=WORK,VOICE,PREF:555-1"));
}

TEST(VCardMapping, RecordToCardAndBack) {
    const RecordValues record = {
        {"LNAME", "Smith"},      {"FNAME", "John"},          {"MIDDLE", "Q"},
        {"PREFIX", "Mr."},       {"ORG", "Acme; Sons, Ltd"}, {"TITLE", "Buyer"},
        {"STREET", "1 Main St"}, {"STREET2", "Suite 4"},     {"CITY", "Boston"},
        {"STATE", "MA"},         {"ZIP", "02110"},           {"COUNTRY", "USA"},
        {"PHONE", "555-1"},      {"PHONE2", "555-2"},        {"FAX", "555-3"},
        {"EMAIL", "j@acme.com"}, {"CODES", "VIP"},           {"MEMO", "first\r\nsecond"},
    };
    for (const VCardVersion version : {VCardVersion::V3, VCardVersion::V4}) {
        const VCard card = onlyCard(writeVCard(vCardFromRecord(record, version), version));
        RecordValues expected = record;
        std::erase_if(expected, [](const auto& v) { return v.first == "CODES"; });
        EXPECT_EQ(fieldsOf(recordFromVCard(card)), fieldsOf(expected));
    }
    // An organization alone keeps its name out of the person's name.
    const RecordValues company = {{"ORG", "Acme Widgets"}, {"CITY", "Boston"}};
    const VCard card =
        onlyCard(writeVCard(vCardFromRecord(company, VCardVersion::V4), VCardVersion::V4));
    EXPECT_EQ(card.formattedName, "Acme Widgets");
    EXPECT_EQ(fieldsOf(recordFromVCard(card)), QStringList({"ORG=Acme Widgets", "CITY=Boston"}));
}

}  // namespace
