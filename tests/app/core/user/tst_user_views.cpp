// The avatar and name views over a source the test answers by hand: what shows while a
// portrait is on its way, when the initials take over and stay, the configuration and
// user change rules, keepPrevious, and the animated name's period, rest and the span of its sweep.

#include "core/app/app_fonts.h"
#include "core/user/widgets/avatar_svg_view.h"
#include "core/user/widgets/avatar_view_source.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "core/user/widgets/user_name_widget.h"
#include "local_backend/services/avatar_image_service.h"
#include "platform/async/async.h"
#include "platform/ui/animation.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QDir>
#include <QMap>
#include <QTest>
#include <QUrlQuery>
#include <map>

using namespace kelvra;

namespace {

const char kSvg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><rect width=\"100\" height=\"100\" fill=\"#%1\"/></svg>";

QString svgOf(const char *colour)
{
    return QString::fromLatin1(kSvg).arg(QLatin1String(colour));
}

using Pending = detail::Outcome<std::optional<QString>>;
using PendingConfig = detail::Outcome<Json>;

QCoro::Task<std::optional<QString>> waitFor(std::shared_ptr<Pending> pending)
{
    if (!pending->done)
        (void)co_await waitForSignal(&pending->notifier, &AsyncNotifier::finished);
    std::optional<QString> copy = *pending->value;
    co_return copy;
}

QCoro::Task<Json> waitForConfig(std::shared_ptr<PendingConfig> pending)
{
    if (!pending->done)
        (void)co_await waitForSignal(&pending->notifier, &AsyncNotifier::finished);
    Json copy = *pending->value;
    co_return copy;
}

// Requests are "a://<seed>", configurations {"seed": …}; the test answers each by hand.
struct HandSource {
    QHash<QString, QString> memory;
    std::map<QString, std::shared_ptr<Pending>> loads;
    std::map<QString, std::shared_ptr<PendingConfig>> configs;
    int configCalls = 0;

    AvatarViewSource source()
    {
        AvatarViewSource s;
        s.requestFor = [](const Json &config, const QString &userId) {
            const QString seed = readString(config, "seed", userId);
            return QUrl(QStringLiteral("a://") + seed);
        };
        s.peek = [this](const QUrl &r) -> std::optional<QString> {
            const auto it = memory.constFind(r.toString());
            return it == memory.constEnd() ? std::nullopt : std::optional<QString>(*it);
        };
        s.load = [this](QUrl r) {
            auto &p = loads[r.toString()];
            if (!p)
                p = std::make_shared<Pending>();
            return waitFor(p);
        };
        s.configFor = [this](QString userId) {
            ++configCalls;
            auto &p = configs[userId];
            if (!p)
                p = std::make_shared<PendingConfig>();
            return waitForConfig(p);
        };
        return s;
    }
    void answer(const QString &request, std::optional<QString> svg)
    {
        auto &p = loads[request];
        if (!p)
            p = std::make_shared<Pending>();
        p->value = svg;
        p->done = true;
        if (svg)
            memory.insert(request, *svg);
        Q_EMIT p->notifier.finished();
    }
    void answerConfig(const QString &userId, Json config)
    {
        auto &p = configs[userId];
        if (!p)
            p = std::make_shared<PendingConfig>();
        p->value = std::move(config);
        p->done = true;
        Q_EMIT p->notifier.finished();
    }
};

UserAvatarParams paramsFor(const QString &userId, std::optional<Json> config = std::nullopt)
{
    UserAvatarParams p;
    p.userId = userId;
    p.name = QStringLiteral("Ana Souza");
    p.size = 48;
    p.avatarConfig = std::move(config);
    return p;
}

} // namespace

class TestUserViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_hand = std::make_unique<HandSource>();
        m_scope = std::make_unique<ScopedAvatarViewSource>(m_hand->source());
    }
    void cleanup()
    {
        m_scope.reset();
        m_hand.reset();
        ui::AnimationDriver::instance().setTimeSource({});
    }

    void lookupShowsPlaceholderThenPortrait();
    void portraitInMemoryShowsInTheFirstFrame();
    void failedPortraitLeavesInitialsThatStay();
    void configurationAndUserChanges();
    void keepPreviousHoldsTheOldPortrait_data();
    void keepPreviousHoldsTheOldPortrait();
    void animatedNamePeriodAndRest();
    void animatedNameSpansTheDrawnName_data();
    void animatedNameSpansTheDrawnName();
    void sheets();

private:
    std::unique_ptr<HandSource> m_hand;
    std::unique_ptr<ScopedAvatarViewSource> m_scope;
};

void TestUserViews::lookupShowsPlaceholderThenPortrait()
{
    UserAvatarWidget view(paramsFor(QStringLiteral("u1")));
    QCOMPARE(view.shows(), UserAvatarWidget::Shows::Placeholder);
    QCOMPARE(m_hand->configCalls, 1);
    m_hand->answerConfig(QStringLiteral("u1"), Json{{"seed", "ana"}});
    QTRY_COMPARE(view.shows(), UserAvatarWidget::Shows::Portrait);
    QVERIFY(!view.portraitView()->showsPortrait()); // its document is still on its way
    m_hand->answer(QStringLiteral("a://ana"), svgOf("ff0000"));
    QTRY_VERIFY(view.portraitView()->showsPortrait());
    const QImage shot = view.grab().toImage();
    QCOMPARE(shot.pixelColor(shot.rect().center()), QColor(255, 0, 0));
}

void TestUserViews::portraitInMemoryShowsInTheFirstFrame()
{
    m_hand->memory.insert(QStringLiteral("a://bia"), svgOf("00ff00"));
    UserAvatarWidget view(paramsFor(QStringLiteral("u2"), Json{{"seed", "bia"}}));
    QCOMPARE(m_hand->configCalls, 0); // a given configuration is never looked up
    QVERIFY(view.portraitView()->showsPortrait());
    QVERIFY(m_hand->loads.empty());
}

void TestUserViews::failedPortraitLeavesInitialsThatStay()
{
    UserAvatarWidget view(paramsFor(QStringLiteral("u3"), Json{{"seed", "caio"}}));
    m_hand->answer(QStringLiteral("a://caio"), std::nullopt);
    QTRY_COMPARE(view.shows(), UserAvatarWidget::Shows::Initials);
    QVERIFY(view.hasFailed());
    // The same request succeeding later (another view loads it) changes nothing here,
    // nor does the caller passing the same values again.
    m_hand->memory.insert(QStringLiteral("a://caio"), svgOf("0000ff"));
    UserAvatarWidget other(paramsFor(QStringLiteral("u3"), Json{{"seed", "caio"}}));
    QVERIFY(other.portraitView()->showsPortrait());
    view.setParams(paramsFor(QStringLiteral("u3"), Json{{"seed", "caio"}}));
    QCOMPARE(view.shows(), UserAvatarWidget::Shows::Initials);
    // Another configuration clears the failure.
    view.setParams(paramsFor(QStringLiteral("u3"), Json{{"seed", "caio"}, {"style", "tovik"}}));
    QCOMPARE(view.shows(), UserAvatarWidget::Shows::Portrait);
    QVERIFY(!view.hasFailed());
}

void TestUserViews::configurationAndUserChanges()
{
    // From a configuration to none: the initials, and nothing is looked up.
    UserAvatarWidget view(paramsFor(QStringLiteral("u4"), Json{{"seed", "dani"}}));
    view.setParams(paramsFor(QStringLiteral("u4")));
    QCOMPARE(view.shows(), UserAvatarWidget::Shows::Initials);
    QCOMPARE(m_hand->configCalls, 0);

    // {} is a configuration: the default portrait of the user, without a lookup.
    view.setParams(paramsFor(QStringLiteral("u4"), Json::object()));
    QCOMPARE(view.shows(), UserAvatarWidget::Shows::Portrait);
    QCOMPARE(view.portraitView()->request(), QUrl(QStringLiteral("a://u4")));
    QCOMPARE(m_hand->configCalls, 0);

    // A failed view whose user changes (same configuration: none) looks the new user up.
    UserAvatarWidget looked(paramsFor(QStringLiteral("u5")));
    m_hand->answerConfig(QStringLiteral("u5"), Json{{"seed", "eva"}});
    m_hand->answer(QStringLiteral("a://eva"), std::nullopt);
    QTRY_VERIFY(looked.hasFailed());
    looked.setParams(paramsFor(QStringLiteral("u6")));
    QVERIFY(!looked.hasFailed());
    QCOMPARE(looked.shows(), UserAvatarWidget::Shows::Placeholder);
    QCOMPARE(m_hand->configCalls, 2);
    m_hand->answerConfig(QStringLiteral("u6"), Json{{"seed", "fabi"}});
    QTRY_COMPARE(looked.shows(), UserAvatarWidget::Shows::Portrait);
    QCOMPARE(looked.portraitView()->request(), QUrl(QStringLiteral("a://fabi")));
}

void TestUserViews::keepPreviousHoldsTheOldPortrait_data()
{
    QTest::addColumn<bool>("keepPrevious");
    QTest::newRow("keepPrevious") << true;
    QTest::newRow("without") << false;
}

void TestUserViews::keepPreviousHoldsTheOldPortrait()
{
    QFETCH(bool, keepPrevious);
    m_hand->memory.insert(QStringLiteral("a://old"), svgOf("ff0000"));
    int failures = 0;
    AvatarSvgViewOptions options;
    options.size = 64;
    options.keepPrevious = keepPrevious;
    options.onFailed = [&failures] { ++failures; };
    AvatarSvgView view(QUrl(QStringLiteral("a://old")), options);
    QVERIFY(view.showsPortrait());
    view.setRequest(QUrl(QStringLiteral("a://new")));
    QCOMPARE(view.showsPortrait(), keepPrevious);
    if (keepPrevious)
        QCOMPARE(view.grab().toImage().pixelColor(32, 32), QColor(255, 0, 0));
    m_hand->answer(QStringLiteral("a://new"), svgOf("00ff00"));
    QTRY_VERIFY(view.showsPortrait());
    QTRY_COMPARE(view.grab().toImage().pixelColor(32, 32), QColor(0, 255, 0));
    // A request that cannot be had runs onFailed once.
    view.setRequest(QUrl(QStringLiteral("a://gone")));
    m_hand->answer(QStringLiteral("a://gone"), std::nullopt);
    QTRY_COMPARE(failures, 1);
}

void TestUserViews::animatedNamePeriodAndRest()
{
    qint64 now = 0;
    auto &driver = ui::AnimationDriver::instance();
    driver.setTimeSource([&now] { return now; });
    UserNameParams params;
    params.name = QStringLiteral("Ana Souza");
    params.nameStyle = NameStyleConfig{NameStyle::gold, NameSpeed::fast};
    params.textStyle = ui::TextStyle{18, ui::FontWeight::Bold};
    UserNameWidget name(params);
    name.resize(200, 30);
    name.show();
    QVERIFY(name.animated());
    QVERIFY(name.animated()->isAnimating());
    now += 300;
    driver.tick();
    QCOMPARE(name.animated()->phase(), 0.25);
    now += 1200; // one whole period later: the same place in the cycle
    driver.tick();
    QCOMPARE(name.animated()->phase(), 0.25);

    // A new speed starts the cycle over with its own period.
    params.nameStyle = NameStyleConfig{NameStyle::gold, NameSpeed::normal};
    name.setParams(params);
    now += 1250;
    driver.tick();
    QCOMPARE(name.animated()->phase(), 0.5);

    {
        ui::ScopedReducedMotion reduced;
        QVERIFY(!name.animated()->isAnimating());
        QCOMPARE(name.animated()->phase(), 0.5);
        now += 700;
        driver.tick();
        QCOMPARE(name.animated()->phase(), 0.5);
    }
    QVERIFY(name.animated()->isAnimating());

    // Plain text for no style and for the style none.
    params.nameStyle = NameStyleConfig{NameStyle::none, NameSpeed::fast};
    name.setParams(params);
    QVERIFY(!name.animated());
    params.nameStyle.reset();
    name.setParams(params);
    QVERIFY(!name.animated());
}

void TestUserViews::animatedNameSpansTheDrawnName_data()
{
    QTest::addColumn<int>("align");
    QTest::newRow("left, in a stretched cell") << int(Qt::AlignLeft | Qt::AlignVCenter);
    QTest::newRow("centred, as on the podium") << int(Qt::AlignHCenter | Qt::AlignVCenter);
    QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignVCenter);
}

// The gold sweep runs over the name as drawn, not over the widget's box: at rest (half a
// period) both ends of the name are the pale gold and its middle the deep one, whatever
// room the row gives the widget. Over the widget's box a two-word name showed one word
// gold and the next pale, a slice of the sweep.
void TestUserViews::animatedNameSpansTheDrawnName()
{
    QFETCH(int, align);
    ui::ScopedReducedMotion reduced;
    UserNameParams params;
    params.name = QStringLiteral("Bianca Silva");
    params.nameStyle = NameStyleConfig{NameStyle::gold, NameSpeed::normal};
    params.textStyle = ui::TextStyle{20, ui::FontWeight::Bold};
    params.align = Qt::Alignment(align);
    UserNameWidget name(params);
    name.resize(360, 32);
    name.show();
    QVERIFY(name.animated());
    QImage image(name.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    name.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The colour of each column's fully covered pixels, where there is one.
    QMap<int, QColor> solid;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) == 255) {
                solid.insert(x, image.pixelColor(x, y));
                break;
            }
    QVERIFY(solid.size() > 20);
    const auto pale = [](const QColor &c) { return c.blue() > 90; }; // 0xFFE08A, not 0xFFD700
    const QColor first = solid.first();
    const QColor last = solid.last();
    QVERIFY2(pale(first) && pale(last), qPrintable(first.name() + QLatin1Char(' ') + last.name()));
    const int middle = (solid.firstKey() + solid.lastKey()) / 2;
    auto nearest = solid.lowerBound(middle);
    if (nearest == solid.end() || (nearest != solid.begin() && nearest.key() - middle > middle - std::prev(nearest).key()))
        nearest = std::prev(nearest);
    QVERIFY2(nearest.value().red() < 205, qPrintable(nearest.value().name())); // 0xB8860B
}

// Sheets for a person to look at (KELVRA_SNAPSHOT_DIR).
void TestUserViews::sheets()
{
    if (qEnvironmentVariableIsEmpty("KELVRA_SNAPSHOT_DIR"))
        QSKIP("no snapshot folder");
    (void)registerPackedFonts(kelvra::test::buildDataPath());
    const QString dir = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR");
    QDir().mkpath(dir);
    {
        // Portraits from the local image service: three styles, several seeds, with and
        // without background, ring, ring colour and badge; then initials and placeholder.
        QWidget sheet;
        sheet.setStyleSheet(QStringLiteral("background:#1a1a1a"));
        sheet.resize(8 * 96 + 16, 5 * 96 + 16);
        const char *segments[] = {"tovik", "open-peeps", "lorelei"};
        const char *backgrounds[] = {"b6e3f4", "c0aede", "ffdfbf", "d1d4f9", "ffd5dc", "f0f4f8", "3d1e4d", "242424"};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 8; ++col) {
                const QString seed = QStringLiteral("aluno%1").arg(col * 7 + row);
                QString query = QStringLiteral("seed=%1&radius=50").arg(seed);
                if (col % 2 == 0)
                    query += QStringLiteral("&bg=") + QLatin1String(backgrounds[col]);
                if (col == 7)
                    query += row == 0 ? QStringLiteral("&glassesProbability=100&facialHairProbability=100")
                                      : row == 1 ? QStringLiteral("&accessoriesProbability=100&facialHairProbability=100")
                                                 : QStringLiteral("&glassesProbability=100&earringsProbability=100&hairAccessoriesProbability=100&frecklesProbability=100");
                const auto svg = backend::AvatarImageService::generate(QLatin1String(segments[row]), QUrlQuery(query));
                const QString request = QStringLiteral("a://") + seed + QLatin1String(segments[row]) + QString::number(col);
                m_hand->memory.insert(request, QString::fromUtf8(std::get<QByteArray>(svg)));
                UserAvatarParams p = paramsFor(QString(), Json{{"seed", QString(seed + QLatin1String(segments[row]) + QString::number(col))}});
                p.size = 72;
                p.showRing = col >= 5;
                if (col == 6)
                    p.ringColor = QColor::fromRgba(0xFFECC855);
                p.showEditBadge = col == 4;
                if (col == 4)
                    p.onTap = [] {};
                auto *a = new UserAvatarWidget(p, &sheet);
                a->move(8 + col * 96, 8 + row * 96);
            }
        }
        const char *names[] = {"Ana Souza", "élio", "e\u0301dson lima", "", "maria clara"};
        QList<UserAvatarWidget *> failing;
        for (int col = 0; col < 5; ++col) {
            UserAvatarParams p = paramsFor(QString(), std::nullopt);
            p.name = QString::fromUtf8(names[col]);
            p.size = 72;
            p.avatarConfig = Json{{"seed", "fail"}};
            auto *a = new UserAvatarWidget(p, &sheet);
            a->move(8 + col * 96, 8 + 3 * 96);
            failing << a;
        }
        m_hand->answer(QStringLiteral("a://fail"), std::nullopt);
        for (auto *a : failing)
            QTRY_COMPARE(a->shows(), UserAvatarWidget::Shows::Initials);
        UserAvatarParams waiting = paramsFor(QStringLiteral("waiting"));
        waiting.size = 72;
        (new UserAvatarWidget(waiting, &sheet))->move(8, 8 + 4 * 96);
        waiting.showRing = true;
        waiting.userId = QStringLiteral("waiting2");
        (new UserAvatarWidget(waiting, &sheet))->move(8 + 96, 8 + 4 * 96);
        sheet.show();
        QTest::qWait(50);
        for (qreal dpr : {1.0, 2.0}) {
            QImage image(sheet.size() * dpr, QImage::Format_ARGB32);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::black);
            sheet.render(&image);
            image.save(dir + QStringLiteral("/portraits_%1x.png").arg(int(dpr)));
        }
    }
    for (qreal dpr : {1.0, 2.0}) {
        QWidget sheet;
        sheet.setStyleSheet(QStringLiteral("background:#121212"));
        sheet.resize(360, 200);
        int y = 10;
        for (NameStyle style : {NameStyle::gold, NameStyle::blueWater}) {
            UserNameParams p;
            p.name = QStringLiteral("Mariana Albuquerque");
            p.nameStyle = NameStyleConfig{style, NameSpeed::normal};
            p.textStyle = ui::TextStyle{26, ui::FontWeight::ExtraBold};
            auto *n = new UserNameWidget(p, &sheet);
            n->setGeometry(10, y, 340, 40);
            y += 50;
        }
        UserNameParams plain;
        plain.name = QStringLiteral("Nome sem estilo");
        plain.textStyle = ui::TextStyle{26, ui::FontWeight::ExtraBold};
        (new UserNameWidget(plain, &sheet))->setGeometry(10, y, 340, 40);
        sheet.show();
        QImage image(sheet.size() * dpr, QImage::Format_ARGB32);
        image.setDevicePixelRatio(dpr);
        sheet.render(&image);
        image.save(dir + QStringLiteral("/names_%1x.png").arg(int(dpr)));
    }
}

KELVRA_TEST_CLASS(TestUserViews)
#include "tst_user_views.moc"
