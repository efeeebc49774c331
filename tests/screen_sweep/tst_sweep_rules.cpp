// What the sweep's checks find on small widget trees, one fault (or none) each: a label
// narrower than its text, a text a custom widget draws in a rectangle too small for it, a
// child sticking out of its parent, two texts drawn over each other, an elision that keeps
// one letter; and what they accept: the widget's own elision, text scrolled out of its
// viewport, an editor's long text, a shadow drawn under its text; and the same checks on a
// stage drawn scaled down, where each text lies where the scale puts it. Then the boxes a
// page's right edge cuts: a card wider than its page, and not a sideways row, a child cut
// inside its card or the next page wholly past the edge.

#include "screen_sweep/cut_text_rules.h"
#include "screen_sweep/drawn_text.h"
#include "screen_sweep/past_edge_rules.h"

#include "core/app/app_fonts.h"
#include "platform/ui/scaled_widget_group.h"
#include "support/test_paths.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

using namespace kelvra;

namespace {

using Fixture = std::function<void(QWidget *root)>;

QLabel *placedLabel(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

// A line with one word recoloured the way a text layout's format range draws it: the
// whole line, then the line again through a clip around the word.
class RecolouredWord : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QString line = QStringLiteral("O app dos olímpicos");
        p.drawText(QPointF(0, 20), line);
        p.setClipRect(QRect(p.fontMetrics().horizontalAdvance(QStringLiteral("O app dos ")), 0, 60, height()));
        p.setPen(Qt::darkYellow);
        p.drawText(QPointF(0, 20), line);
    }
};

// Draws its text in a rectangle of the given width, as custom cards draw theirs.
class BoxedText : public QWidget {
public:
    BoxedText(QString text, int boxWidth, int shadowOffset, QWidget *parent)
        : QWidget(parent), m_text(std::move(text)), m_boxWidth(boxWidth), m_shadow(shadowOffset)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_shadow) {
            p.setPen(QColor(0, 0, 0, 90));
            p.drawText(QRect(m_shadow, m_shadow, m_boxWidth, 24), Qt::AlignLeft | Qt::AlignVCenter, m_text);
        }
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, m_boxWidth, 24), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    QString m_text;
    int m_boxWidth;
    int m_shadow;
};

// A stage drawn at half its design size in a 200 × 100 box: a content 400 × 160 with a
// word at its right edge, and whatever the row adds to it.
QWidget *halfScaledStage(QWidget *root, const std::function<void(QWidget *content)> &fill)
{
    auto *content = new QWidget;
    content->setFixedSize(400, 160);
    placedLabel(content, QStringLiteral("Domingo"), {330, 120, 64, 24});
    fill(content);
    auto *group = new ui::ScaledWidgetGroup(content, 400, {}, root);
    group->setGeometry(10, 10, 200, 100);
    return group;
}

} // namespace

Q_DECLARE_METATYPE(Fixture)

class TestSweepRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerPackedFonts(test::buildDataPath()); }

    void faults_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<QStringList>("kinds");
        const QString longText = QStringLiteral("Recompensa resgatada hoje");
        QTest::newRow("label narrower than its text")
            << Fixture([=](QWidget *r) { placedLabel(r, longText, {10, 10, 60, 24}); }) << QStringList{"cut"};
        QTest::newRow("label that fits") << Fixture([=](QWidget *r) { placedLabel(r, longText, {10, 10, 300, 24}); })
                                         << QStringList{};
        QTest::newRow("wrapped label shorter than its lines") << Fixture([=](QWidget *r) {
            QLabel *l = placedLabel(r, longText + u' ' + longText, {10, 10, 90, 20});
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }) << QStringList{"cut"};
        QTest::newRow("custom text in too small a box")
            << Fixture([=](QWidget *r) { (new BoxedText(longText, 50, 0, r))->setGeometry(10, 10, 300, 24); }) << QStringList{"cut"};
        QTest::newRow("custom text past its widget")
            << Fixture([=](QWidget *r) { (new BoxedText(longText, 300, 0, r))->setGeometry(10, 10, 60, 24); }) << QStringList{"cut"};
        QTest::newRow("text with its shadow")
            << Fixture([=](QWidget *r) { (new BoxedText(longText, 300, 1, r))->setGeometry(10, 10, 300, 30); }) << QStringList{};
        QTest::newRow("a word recoloured through a clip")
            << Fixture([](QWidget *r) { (new RecolouredWord(r))->setGeometry(10, 10, 300, 30); }) << QStringList{};
        QTest::newRow("child past its parent") << Fixture([=](QWidget *r) {
            auto *card = new QWidget(r);
            card->setGeometry(10, 10, 80, 40);
            placedLabel(card, longText, {4, 4, 300, 24});
        }) << QStringList{"cut"};
        QTest::newRow("two texts over each other") << Fixture([](QWidget *r) {
            placedLabel(r, QStringLiteral("29/12"), {10, 10, 60, 24});
            placedLabel(r, QStringLiteral("31/12"), {40, 10, 60, 24});
        }) << QStringList{"overlap"};
        QTest::newRow("lines close but apart") << Fixture([](QWidget *r) {
            placedLabel(r, QStringLiteral("Primeira linha"), {10, 10, 200, 16});
            placedLabel(r, QStringLiteral("Segunda linha"), {10, 26, 200, 16});
        }) << QStringList{};
        QTest::newRow("the widget's own elision")
            << Fixture([](QWidget *r) { placedLabel(r, QStringLiteral("Recompensa res…"), {10, 10, 200, 24}); }) << QStringList{};
        QTest::newRow("an elision that keeps one letter")
            << Fixture([](QWidget *r) { placedLabel(r, QStringLiteral("Q…"), {10, 10, 200, 24}); }) << QStringList{"squeezed"};
        QTest::newRow("a number cut short")
            << Fixture([](QWidget *r) { placedLabel(r, QStringLiteral("655…"), {10, 10, 200, 24}); }) << QStringList{"squeezed"};
        QTest::newRow("an ellipsis standing for a formula")
            << Fixture([](QWidget *r) { placedLabel(r, QStringLiteral("Se … e … , qual é o valor de … ?"), {10, 10, 300, 24}); })
            << QStringList{};
        QTest::newRow("editor with a long text") << Fixture([=](QWidget *r) {
            auto *field = new QLineEdit(longText + u' ' + longText, r);
            field->setGeometry(10, 10, 80, 28);
        }) << QStringList{};
        // Its texts land where the scale puts them, inside the box, not where the content's
        // own layout would put them unscaled (past the box's right and bottom edges).
        QTest::newRow("a scaled stage whose texts fit") << Fixture([=](QWidget *r) {
            halfScaledStage(r, [=](QWidget *c) { (new BoxedText(longText, 300, 0, c))->setGeometry(90, 130, 300, 24); });
        }) << QStringList{};
        QTest::newRow("a label cut inside a scaled stage") << Fixture([=](QWidget *r) {
            halfScaledStage(r, [=](QWidget *c) { placedLabel(c, longText, {20, 20, 60, 24}); });
        }) << QStringList{"cut"};
        QTest::newRow("a custom text past its widget inside a scaled stage") << Fixture([=](QWidget *r) {
            halfScaledStage(r, [=](QWidget *c) { (new BoxedText(longText, 300, 0, c))->setGeometry(20, 60, 60, 24); });
        }) << QStringList{"cut"};
        QTest::newRow("text scrolled half out of its viewport") << Fixture([=](QWidget *r) {
            auto *area = new QScrollArea(r);
            area->setGeometry(0, 0, 300, 100);
            auto *content = new QWidget;
            content->resize(280, 400);
            placedLabel(content, longText, {10, 190, 260, 24});
            area->setWidget(content);
            area->verticalScrollBar()->setValue(100); // the label's top half above the viewport
        }) << QStringList{};
    }

    void faults()
    {
        QFETCH(Fixture, fixture);
        QFETCH(QStringList, kinds);
        QWidget root;
        root.resize(320, 120);
        fixture(&root);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QStringList found; // each kind once: a wrapped text cut shows on each of its lines
        QStringList described;
        for (const test::TextFault &f : test::textFaults(test::drawnTexts(&root))) {
            if (!found.contains(f.kind))
                found << f.kind;
            described << f.kind + u' ' + f.widget + QStringLiteral(" \"") + f.text + QStringLiteral("\" ") + f.detail;
        }
        QVERIFY2(found == kinds, qPrintable(described.join(u'\n')));
    }
};

// A page 300 wide that scrolls down only (its content 300 wide, or wider when given),
// holding what fill puts in its content.
QScrollArea *downPage(QWidget *root, const Fixture &fill, int contentWidth = 300)
{
    auto *area = new QScrollArea(root);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setGeometry(0, 0, 300 + area->verticalScrollBar()->sizeHint().width(), 110);
    auto *content = new QWidget;
    content->resize(contentWidth, 400);
    fill(content);
    area->setWidget(content);
    return area;
}

QWidget *box(QWidget *parent, const QRect &geometry)
{
    auto *w = new QWidget(parent);
    w->setGeometry(geometry);
    return w;
}

class TestPastEdgeRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void edges_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<int>("faults");
        QTest::newRow("a card that fits") << Fixture([](QWidget *r) { downPage(r, [](QWidget *c) { box(c, {10, 10, 280, 60}); }); }) << 0;
        QTest::newRow("a card 20 px past the page's edge")
            << Fixture([](QWidget *r) { downPage(r, [](QWidget *c) { box(c, {10, 10, 310, 60}); }); }) << 1;
        QTest::newRow("a page laid wider than its viewport")
            << Fixture([](QWidget *r) { downPage(r, [](QWidget *c) { box(c, {10, 10, 300, 60}); }, 320); }) << 1;
        QTest::newRow("a card and its children past the edge: the card alone") << Fixture([](QWidget *r) {
            downPage(r, [](QWidget *c) { box(box(c, {10, 10, 310, 60}), {10, 10, 300, 40}); });
        }) << 1;
        QTest::newRow("a child cut inside its card")
            << Fixture([](QWidget *r) { downPage(r, [](QWidget *c) { box(box(c, {10, 10, 200, 60}), {10, 10, 300, 40}); }); }) << 0;
        QTest::newRow("the next page wholly past the edge")
            << Fixture([](QWidget *r) { downPage(r, [](QWidget *c) { box(c, {300, 10, 300, 60}); }); }) << 0;
        QTest::newRow("a sideways row") << Fixture([](QWidget *r) {
            QScrollArea *row = downPage(r, [](QWidget *c) { box(c, {10, 10, 500, 60}); }, 600);
            row->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }) << 0;
    }

    void edges()
    {
        QFETCH(Fixture, fixture);
        QWidget root;
        root.resize(320, 120);
        fixture(&root);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QStringList described;
        for (const test::EdgeFault &f : test::pastEdgeFaults(&root))
            described << f.widget + u' ' + f.detail;
        QFETCH(int, faults);
        QVERIFY2(described.size() == faults, qPrintable(described.join(u'\n')));
    }
};

QObject *newPastEdgeRulesTest()
{
    return new TestPastEdgeRules;
}

QObject *newSweepRulesTest()
{
    return new TestSweepRules;
}

#include "tst_sweep_rules.moc"
