// The virtual list at 1440×900, the app's work per frame while it scrolls from top to
// bottom at a fling's pace: 300 simple rows (a painted strip of one line), then 300 rich
// rows (a card with a title, a wrapped statement drawn from a laid-out text block, five
// alternatives in a layout and two buttons), on a transparent list (the rows in view are
// painted again every frame) and with the list's background colour set (drawn pixels move,
// only the uncovered strip is painted). A frame is the offset step plus what the event loop
// then does (layout and painting into the window's backing store). Also: appending pages of
// 10 rows at the end, and the frames of a tab switch between two lists of rich rows.
// Prints p50/p95/max and the live rows; exits 1 when a frame p95 is 10 ms or more or an
// append takes 16 ms or more.
// Build: cmake --build build --target bench_virtual_list;
// run: taskset -c 2 build/bench/bench_virtual_list [picture.png]

#include "bench/bench_smoke.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/list_scroll_handle.h"
#include "platform/ui/tab_selection.h"
#include "platform/ui/tab_switch_view.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"
#include "platform/ui/virtual_list.h"

#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelvra;
using namespace kelvra::ui;

namespace {

constexpr QSize kWindow(1440, 900);
constexpr int kRows = 300;
constexpr int kPage = 10;
constexpr int kStepPx = 36; // about 2 200 px/s at 60 frames a second

QString statementOf(int row)
{
    QString text = QStringLiteral("Questão %1. Um triângulo tem lados de medidas inteiras e perímetro 30.").arg(row + 1);
    for (int i = 0; i < 8 + row % 9 * 4; ++i)
        text += QStringLiteral(" Considere as possíveis medidas do maior lado e a desigualdade triangular.");
    return text;
}

// A paragraph drawn from a TextBlock laid out once per width.
class Statement : public QWidget {
public:
    explicit Statement(QWidget *parent) : QWidget(parent), m_block(QString(), textStyle(FontRole::BodyMedium))
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void setText(const QString &text)
    {
        m_block.setText(text);
        updateGeometry();
        update();
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int w) const override { return int(std::ceil(m_block.layout(w))); }
    [[nodiscard]] QSize sizeHint() const override { return {400, heightForWidth(400)}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_block.layout(width());
        m_block.paint(p, QPointF(0, 0), color::TextBody);
    }

private:
    mutable TextBlock m_block;
};

class Card : public QWidget {
public:
    explicit Card(QWidget *parent) : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(space::Px20, space::Px16, space::Px20, space::Px16);
        column->setSpacing(space::Px12);
        title = new QLabel(this);
        title->setFont(ui::font(FontRole::TitleMedium));
        column->addWidget(title);
        statement = new Statement(this);
        column->addWidget(statement);
        for (int i = 0; i < 5; ++i) {
            auto *line = new QHBoxLayout;
            auto *letter = new QLabel(QString(QChar(u'A' + i)), this);
            letter->setFixedSize(space::Px32, space::Px32);
            letter->setAlignment(Qt::AlignCenter);
            auto *text = new QLabel(this);
            text->setWordWrap(true);
            line->addWidget(letter);
            line->addWidget(text, 1);
            alternatives.push_back(text);
            column->addLayout(line);
        }
        auto *actions = new QHBoxLayout;
        actions->addStretch();
        actions->addWidget(new QPushButton(QStringLiteral("Estatísticas"), this));
        actions->addWidget(new QPushButton(QStringLiteral("Confirmar"), this));
        column->addLayout(actions);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, color::TextPrimary);
        setPalette(palette);
    }
    void bind(int row)
    {
        title->setText(QStringLiteral("OBMEP %1 · Nível %2 · Questão %3").arg(2005 + row % 19).arg(1 + row % 3).arg(row + 1));
        statement->setText(statementOf(row));
        for (std::size_t i = 0; i < alternatives.size(); ++i)
            alternatives[i]->setText(QStringLiteral("%1 triângulos distintos").arg(row % 7 + int(i) * 3));
    }
    QLabel *title;
    Statement *statement;
    std::vector<QLabel *> alternatives;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius::Px16, radius::Px16);
        p.fillPath(path, color::Surface.color());
        p.setPen(QPen(color::Hairline.color(), 1));
        p.drawPath(path);
    }
};

// A plain row: one line of text on a painted strip, as a settings or history list has.
class SimpleRow : public QWidget {
public:
    using QWidget::QWidget;
    QString text;
    [[nodiscard]] QSize sizeHint() const override { return {400, space::Px48 + space::Px8}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), color::Surface.color());
        p.setPen(color::TextBody.color());
        p.drawText(rect().adjusted(space::Px16, 0, 0, 0), Qt::AlignVCenter, text);
    }
};

class Source : public VirtualListSource {
public:
    explicit Source(bool rich) : rich(rich) {}
    bool rich;
    int rows = kRows;
    [[nodiscard]] int rowCount() const override { return rows; }
    [[nodiscard]] int estimatedRowHeight(int, int) const override { return rich ? 420 : 56; }
    QWidget *createRow(int, QWidget *parent) override
    {
        if (rich)
            return new Card(parent);
        return new SimpleRow(parent);
    }
    void bindRow(QWidget *widget, int row) override
    {
        if (rich) {
            static_cast<Card *>(widget)->bind(row);
            return;
        }
        auto *simple = static_cast<SimpleRow *>(widget);
        simple->text = QStringLiteral("Linha %1 · sessão de estudo").arg(row + 1);
        simple->update();
    }
};

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

// Scrolls one list top to bottom, then appends pages at its end; true when within budget.
bool run(bool rich, bool opaque, const char *picture)
{
    QWidget window;
    window.resize(kWindow);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, color::PageBackground);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto *list = new VirtualList(&window);
    list->setGeometry(QRect(QPoint(0, 0), kWindow));
    list->setContentMargins(QMargins(space::Px24, space::Px16, space::Px24, space::Px16));
    list->setRowSpacing(rich ? space::Px16 : space::Px2);
    if (opaque)
        list->setBackgroundColor(color::PageBackground);
    ListScrollHandle handle;
    list->setScrollHandle(&handle);
    Source source(rich);
    list->setSource(&source);
    window.show();
    QCoreApplication::processEvents();
    if (picture)
        window.grab().save(QString::fromLocal8Bit(picture));

    std::vector<double> frames;
    int maxLive = 0;
    QElapsedTimer timer;
    while (list->offset() < list->maxExtent()) {
        timer.start();
        list->jumpTo(list->offset() + kStepPx);
        QCoreApplication::sendPostedEvents(); // layout requests, then the window's paint
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        maxLive = std::max(maxLive, list->liveRowCount());
    }
    const char *kind = rich ? (opaque ? "rich (background colour set)" : "rich") : "simple";
    const double p95 = percentile(frames, 0.95);
    std::printf("virtual list %dx%d, %d %s rows, %d px a frame: frame p50 %.2f ms, p95 %.2f ms, max %.2f ms "
                "(%zu frames); live rows at most %d\n",
                kWindow.width(), kWindow.height(), kRows, kind, kStepPx, percentile(frames, 0.5), p95,
                percentile(frames, 1.0), frames.size(), maxLive);

    // Pages appended while the list stands at its end (where the next page is asked for).
    std::vector<double> appends;
    const QByteArray figure = QByteArray("virtual_list.") + (rich ? (opaque ? "rich_opaque" : "rich") : "simple");
    kelvra::bench::figure(QByteArray(figure + ".scroll.1440x900.p95").constData(), p95, 10);
    for (int page = 0; page < 20; ++page) {
        list->jumpTo(list->maxExtent());
        QCoreApplication::sendPostedEvents();
        timer.start();
        const int first = source.rows;
        source.rows += kPage;
        list->rowsAppended(first);
        QCoreApplication::sendPostedEvents();
        appends.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double appendWorst = percentile(appends, 1.0);
    std::printf("  append %d %s rows at the end: median %.2f ms, max %.2f ms (%zu appends)\n", kPage, kind,
                percentile(appends, 0.5), appendWorst, appends.size());
    return p95 < 10.0 && appendWorst < 16.0;
    kelvra::bench::figure(QByteArray(figure + ".append_10.worst").constData(), appendWorst, 16);
}

// The frames of a tab switch between two lists of rich rows, each scrolled part-way.
bool runTabSwitch()
{
    QWidget window;
    window.resize(kWindow);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, color::PageBackground);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto *view = new TabSwitchView(&window);
    view->setGeometry(QRect(QPoint(0, 0), kWindow));
    Source first(true);
    Source second(true);
    QList<QWidget *> pages;
    for (Source *source : {&first, &second}) {
        auto *list = new VirtualList;
        list->setContentMargins(QMargins(space::Px24, space::Px16, space::Px24, space::Px16));
        list->setRowSpacing(space::Px16);
        list->setSource(source);
        pages.append(list);
    }
    view->setPages(pages);
    TabSelection selection(2, 0);
    view->setSelection(&selection);
    window.show();
    QCoreApplication::processEvents();
    static_cast<VirtualList *>(pages[0])->jumpTo(5000);
    QCoreApplication::processEvents();

    qint64 now = 1000;
    AnimationDriver &driver = AnimationDriver::instance();
    driver.setTimeSource([&now] { return now; });
    std::vector<double> frames;
    QElapsedTimer timer;
    for (int target : {1, 0, 1, 0}) {
        selection.animateTo(target);
        QCoreApplication::sendPostedEvents();
        while (selection.indexIsChanging()) {
            now += 16;
            timer.start();
            driver.tick();
            QCoreApplication::sendPostedEvents();
            frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    driver.setTimeSource({});
    const double p95 = percentile(frames, 0.95);
    std::printf("tab switch %dx%d between two rich lists: frame p50 %.2f ms, p95 %.2f ms, max %.2f ms (%zu frames)\n",
                kWindow.width(), kWindow.height(), percentile(frames, 0.5), p95, percentile(frames, 1.0), frames.size());
    return p95 < 10.0;
    kelvra::bench::figure("virtual_list.tab_switch_frame.1440x900.p95", p95, 10);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)loadKitFonts(kelvra::test::buildDataPath(u"fonts"));
    // A picture of the rich list's first screen to look at: bench_virtual_list <file.png>.
    const bool simple = run(false, false, nullptr);
    const bool rich = run(true, false, argc > 1 ? argv[1] : nullptr);
    const bool opaque = run(true, true, nullptr);
    const bool tabs = runTabSwitch();
    return (simple && rich && opaque && tabs) || kelvra::bench::smokeRun() ? 0 : 1; // a smoke run asserts no figure
}
