// Tag labels, opening links through the recording back end of the URL seam, the licence
// notices of what the build ships, and the profile text styles' tabular figures.

#include "core/utils/licenses.h"
#include "core/utils/open_url.h"
#include "core/utils/tag_label.h"
#include "core/widgets/profile_type.h"
#include "platform/system/url_opener.h"
#include "platform/ui/fonts.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstdlib>

using namespace kelvra;
using system::RecordingUrlOpener;
using system::ScopedSeam;
using system::UrlOpener;

// Covers four small helpers: slugs turned into readable Portuguese labels, the filter that decides
// which addresses reach the system, the collected licence notices, and the digit widths of the
// profile styles. The link tests swap in a recorder for their own scope, so nothing is really
// opened. The licence registry is static and shared, so its test empties it before and after use.
// The font tests load the packed fonts before measuring, then compare advances or drawn pixels.
class TestLabelsLinksLicenses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tagLabels_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("label");
        QTest::newRow("accents restored") << "analise-combinatoria" << "Análise combinatória";
        // Outer blanks are trimmed and underscores separate words as hyphens do; "e" stays
        // lower-case between two words that the table writes in capitals.
        QTest::newRow("upper-case words, underscores, blanks") << "  MDC_e_MMC " << "MDC e MMC";
        QTest::newRow("words outside the table") << "sistema-solar" << "Sistema solar";
        // Words after the first are lower-case unless their table entry has a capital, as Newton
        // has.
        QTest::newRow("proper name inside") << "lei-de-newton" << "Lei de Newton";
        QTest::newRow("upper-case word alone") << "pa" << "PA";
        QTest::newRow("upper-case word anywhere") << "soma-da-pg" << "Soma da PG";
        QTest::newRow("name with another spelling") << "vieta" << "Viète";
        // The first letter is raised after the look-up: "agua" becomes "água", then "Água", so the
        // capital is an accented one.
        QTest::newRow("capital after the look-up") << "agua" << "Água";
        QTest::newRow("capital already there") << "brasil" << "Brasil";
        // This entry changes more than accents: "subracao" gains a t in "Subtração", so the table
        // cannot be replaced by a rule that only restores accents.
        QTest::newRow("irregular row") << "subracao-de-fracoes" << "Subtração de frações";
        QTest::newRow("luas stays plain") << "luas-de-jupiter" << "Luas de Júpiter";
        // A run of mixed separators and blanks collapses to one blank, with no empty words
        // between.
        QTest::newRow("mixed separators") << "orion - - via_lactea" << "Órion Via Láctea";
        QTest::newRow("upper-case slug is lowered first") << "EQUACOES" << "Equações";
        // No word is left after splitting, and the slug is returned as it came, blanks included,
        // instead of an empty label.
        QTest::newRow("only separators: untouched") << " -- " << " -- ";
        QTest::newRow("empty") << "" << "";
    }
    void tagLabels()
    {
        QFETCH(QString, slug);
        QFETCH(QString, label);
        QCOMPARE(tagLabel(slug), label);
    }

    void openUrlHandsWebAndMailToTheSystem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opened");
        QTest::newRow("https as given") << "https://obmep.org.br/provas" << "https://obmep.org.br/provas";
        QTest::newRow("host and path without a scheme") << "  obmep.org.br/provas?ano=2025 " << "https://obmep.org.br/provas?ano=2025";
        QTest::newRow("www host") << "www.kelvra.com.br" << "https://www.kelvra.com.br";
        // An explicit http is respected and not raised to https.
        QTest::newRow("http kept") << "http://example.org" << "http://example.org";
        QTest::newRow("mail keeps its scheme") << "mailto:contato@kelvra.com.br" << "mailto:contato@kelvra.com.br";
    }
    void openUrlHandsWebAndMailToTheSystem()
    {
        QFETCH(QString, text);
        QFETCH(QString, opened);
        // Declared before the seam so that it is destroyed after it: locals go in reverse order,
        // and the seam must never be left pointing at a dead recorder.
        RecordingUrlOpener recorder;
        ScopedSeam<UrlOpener> seam(recorder);
        openURL(text);
        // Comparing the whole list also proves that the address was handed over exactly once.
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl(opened)});
    }

    void openUrlRefusesEverythingElse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("javascript") << "javascript:alert(1)";
        QTest::newRow("data") << "data:text/html,<script>x</script>";
        QTest::newRow("custom scheme") << "com.kelvra.prod://login-callback?code=1";
        // The drive letter and colon have the shape of a scheme named "c", which is not among
        // those let through.
        QTest::newRow("Windows path") << "C:\\Windows\\System32\\calc.exe";
        QTest::newRow("bare path") << "/usr/bin/xterm";
        QTest::newRow("host with a port reads as a scheme") << "localhost:8080";
        QTest::newRow("not an address") << "não é um endereço";
        // Trimming leaves nothing, so blank input takes the same error path as a refused address.
        QTest::newRow("blank") << "   ";
    }
    void openUrlRefusesEverythingElse()
    {
        QFETCH(QString, text);
        RecordingUrlOpener recorder;
        ScopedSeam<UrlOpener> seam(recorder);
        // QFAIL records the failure and returns from the slot, so a call that does not throw
        // cannot reach the checks after the catch.
        try {
            openURL(text);
            QFAIL("opened");
        } catch (const OpenUrlError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Não foi possível abrir")), qPrintable(e.message()));
            // The message carries the text as the caller gave it, before trimming, which is what
            // the blank row relies on.
            QVERIFY(e.message().contains(text));
        }
        // Refusal comes before the system is involved: the recorder was neither told to open nor
        // asked whether it could.
        QVERIFY(recorder.opened.isEmpty());
        QVERIFY(recorder.asked.isEmpty());
    }

    void openUrlReportsTheSystemsRefusal()
    {
        RecordingUrlOpener recorder;
        // The recorder still answers that it can open the address, but the opening itself fails,
        // so this reaches the last error of the chain.
        recorder.opensSucceed = false;
        ScopedSeam<UrlOpener> seam(recorder);
        const QString text = QStringLiteral("https://kelvra.com.br");
        try {
            openURL(text);
            QFAIL("reported as opened");
        } catch (const OpenUrlError &e) {
            // The outer message names the fall-back and quotes the error that came before it, so
            // the address appears twice.
            QCOMPARE(e.message(), QStringLiteral("Não foi possível abrir (fallback): https://kelvra.com.br — erro: "
                                                 "Não foi possível abrir: https://kelvra.com.br"));
        }
        // The system said it could; asked once, then tried every fall-back of the same address.
        QCOMPARE(recorder.asked, QList<QUrl>{QUrl(text)});
    }

    void openUrlFallsBackWhenTheSystemCannotSay()
    {
        RecordingUrlOpener recorder;
        // A "no" to the question is not taken as final: the address is still tried.
        recorder.answersCanOpen = false;
        ScopedSeam<UrlOpener> seam(recorder);
        openURL(QStringLiteral("kelvra.com.br/ajuda"));
        // One entry: after an opening that succeeds no further fall-back is tried.
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl(QStringLiteral("https://kelvra.com.br/ajuda"))});
    }

    void licencesListWhatTheBuildShips()
    {
        const QString data = kelvra::test::buildDataPath();
        const QList<LicenseEntry> entries = shippedLicenses(data);
        // Keyed by the first package of an entry, since one notice may name several; the look-ups
        // below therefore use that first name.
        QHash<QString, QString> byPackage;
        for (const LicenseEntry &e : entries) {
            QVERIFY(!e.packages.isEmpty());
            // A minimum length catches a notice that was found but holds little more than a title.
            QVERIFY2(e.text.size() > 200, qPrintable(e.packages.join(u',')));
            byPackage.insert(e.packages.front(), e.text);
        }
        // Every packed font family has its notice, with its own licence.
        const QDir fonts(data + QStringLiteral("/fonts"));
        // Shows that the build really packs the family, so the notice demanded next is for
        // something shipped.
        QVERIFY(!fonts.entryList({QStringLiteral("Poppins*.ttf")}).isEmpty());
        QVERIFY(byPackage.value(QStringLiteral("Poppins")).contains(QStringLiteral("SIL Open Font License")));
        QVERIFY(byPackage.value(QStringLiteral("Lucide")).contains(QStringLiteral("ISC")));
        QVERIFY(byPackage.value(QStringLiteral("Font Awesome Free")).contains(QStringLiteral("SIL OFL 1.1")));
        QVERIFY(byPackage.value(QStringLiteral("KaTeX fonts")).contains(QStringLiteral("Khan Academy")));
        // The libraries linked in.
        QVERIFY(byPackage.value(QStringLiteral("Qt")).contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")));
        for (const char *library : {"QCoro", "JSON for Modern C++", "MD4C", "QtKeychain", "SQLite"})
            QVERIFY2(byPackage.contains(QString::fromLatin1(library)), library);
        // No credit for what is not shipped.
        QVERIFY(!fonts.exists(QStringLiteral("Roboto-Regular.ttf")));
        // The reverse check: the font file is absent, so a notice for it would be wrong.
        QVERIFY(!byPackage.contains(QStringLiteral("Roboto")));
    }

    void licencesComeThroughTheRegistry()
    {
        // Entries left by earlier code in the same process would upset the order and the count
        // below.
        LicenseRegistry::clearForTests();
        LicenseRegistry::add({{QStringLiteral("Primeiro")}, QStringLiteral("texto")});
        LicenseRegistry::addCollector([] { return shippedLicenses(kelvra::test::buildDataPath()); });
        const QList<LicenseEntry> entries = LicenseRegistry::entries();
        // An entry added directly comes before those of a collector, here also the order of
        // registration.
        QCOMPARE(entries.front().packages, QStringList{QStringLiteral("Primeiro")});
        QCOMPARE(entries.size(), 1 + shippedLicenses(kelvra::test::buildDataPath()).size());
        // Clearing must drop the collector too; if it stayed, the list below would fill up again.
        LicenseRegistry::clearForTests();
        QVERIFY(LicenseRegistry::entries().isEmpty());
    }

    void displayFiguresHaveEqualWidths()
    {
        // Without the packed fonts a substitute would be measured, and the comparisons would say
        // nothing about Poppins.
        QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
        const ProfileTextStyle display = ProfileType::display(40);
        QCOMPARE(display.advance(QStringLiteral("1111")), display.advance(QStringLiteral("8080")));
        QVERIFY(display.advance(QStringLiteral("12 XP")) > display.advance(QStringLiteral("12")));
        // The other styles keep Poppins' own proportional digits.
        const ProfileTextStyle title = ProfileType::title(40);
        // Guards the display check above: since "1111" is narrower than "8080" with the font's own
        // digits, equal advances there must come from the tabular setting.
        QVERIFY(title.advance(QStringLiteral("1111")) < title.advance(QStringLiteral("8080")));
    }

    // Inside a figure the digits keep the font's own spacing: the blank columns between
    // their glyphs are those of the same figure drawn with proportional digits, so a
    // narrow "1" does not stand apart ("1 62") and "h" or "." in or after it get no extra room.
    void displayFiguresKeepTheirSpacing_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::newRow("narrow one first") << "162";
        QTest::newRow("narrow one before a wide digit") << "10";
        QTest::newRow("hours and minutes") << "1h39";
        QTest::newRow("thousands") << "1.700";
        QTest::newRow("a unit right after the digits") << "267h";
    }
    void displayFiguresKeepTheirSpacing()
    {
        QFETCH(QString, figure);
        QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
        ProfileTextStyle tabular = ProfileType::display(40, QColor(Qt::white));
        // A copy that differs in one flag, so any difference in the gaps comes from tabular
        // figures alone.
        ProfileTextStyle proportional = tabular;
        proportional.tabularFigures = false;
        const QList<int> expected = blankGaps(proportional, figure);
        const QList<int> drawn = blankGaps(tabular, figure);
        // Equal counts are needed first; the loop below indexes both lists with the same i.
        QCOMPARE(drawn.size(), expected.size());
        // One pixel of difference is allowed, because the glyphs may fall on different fractions
        // of a pixel and antialiasing then shifts an edge.
        for (qsizetype i = 0; i < drawn.size(); ++i)
            QVERIFY2(std::abs(drawn.at(i) - expected.at(i)) <= 1,
                     qPrintable(QStringLiteral("gap %1: %2 px, the font's own %3 px").arg(i).arg(drawn.at(i)).arg(expected.at(i))));
        // The figure still takes the room of equal-width digits.
        QCOMPARE(tabular.advance(figure), tabular.advance(QString(figure).replace(QLatin1Char('1'), QLatin1Char('8'))));
    }

private:
    // The widths of the blank column runs between the first and the last inked column.
    static QList<int> blankGaps(const ProfileTextStyle &style, const QString &text)
    {
        // The extra 40 pixels are a margin of 20 on either side, as the text is drawn from x = 20;
        // the baseline at 45 leaves 15 rows below it.
        QImage image(int(style.advance(text)) + 40, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // pixels are read.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            style.draw(p, QPointF(20, 45), text);
        }
        QList<bool> inked;
        for (int x = 0; x < image.width(); ++x) {
            // A column counts as inked at its first pixel with alpha above 96 of 255; fainter
            // antialiasing fringes are taken as blank, or they would close narrow gaps.
            bool any = false;
            for (int y = 0; y < image.height() && !any; ++y)
                any = qAlpha(image.pixel(x, y)) > 96;
            inked << any;
        }
        QList<int> gaps;
        // With no ink at all both look-ups give -1. Then x <= last would hold at -1, and the first
        // >= 0 in the loop condition is what prevents an index out of range.
        const qsizetype first = inked.indexOf(true);
        const qsizetype last = inked.lastIndexOf(true);
        int run = 0;
        for (qsizetype x = first; x <= last && first >= 0; ++x) {
            // Columns blank, ink, ink, blank, blank, ink, blank give one gap of 2: the scan starts
            // and ends on ink, so the outer margins are not counted.
            if (!inked.at(x)) {
                ++run;
            } else if (run > 0) {
                gaps << run;
                run = 0;
            }
        }
        return gaps;
    }
};

KELVRA_TEST_CLASS(TestLabelsLinksLicenses)
#include "tst_labels_links_licenses.moc"
