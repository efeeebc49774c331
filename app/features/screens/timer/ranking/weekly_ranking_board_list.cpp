/*
 * Shows the weekly board as a scrolling column of painted rows and replaces the whole column on
 * every change. setBoard chooses between placeholders, a message and real rows, builds a new
 * content widget and hands it to rebuild, so a row pointer taken earlier is good only until the
 * next setBoard or setMessage. Each row keeps its own entry, leaves the avatar and name to child
 * widgets, paints the rest itself and gives its username to the profile callback passed down from
 * the list.
 */
#include "features/screens/timer/ranking/weekly_ranking_board_list.h"

#include "core/user/widgets/user_avatar_widget.h"
#include "core/user/widgets/user_name_widget.h"
#include "core/widgets/liga_medal.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
using ui::FontWeight;
// QColor::fromRgba takes the top byte as alpha, so these need the leading FF to come out opaque.
constexpr QRgb kWrGold = 0xFFECC855;
constexpr QRgb kWrPurple = 0xFF8B45A3;
constexpr QRgb kWrOrange = 0xFFFFA726;
constexpr QRgb kWrGrey = 0xFF9A9A9A;
constexpr QRgb kWrPlaceholder = 0xFF2A2A2A;
constexpr int kWrAvatar = 42;
constexpr int kWrLeft = 44;   // the medal or "#n" column
// The column kept free at the right edge; the chip itself is drawn 10 px narrower, 74 px, which
// leaves a margin to the edge.
constexpr int kWrChipW = 84;
constexpr char32_t kWrClockGlyph = 0xE087;
constexpr char32_t kWrFlameGlyph = 0xE0D2;
constexpr char32_t kWrEmptyGlyph = 0xE1E0; // timer

// Stands in for a row while loading. It uses the row's height and the same avatar and text
// offsets, so nothing jumps when the real rows replace it. The bars scale with the width but keep
// a minimum: at 320 px they are 106 and 64 px long.
class WeeklyRankingPlaceholder : public QWidget {
public:
    WeeklyRankingPlaceholder() { setFixedHeight(WeeklyRankingRow::kHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kWrPlaceholder));
        const qreal mid = height() / 2.0;
        p.drawRoundedRect(QRectF(10, mid - 11, 22, 22), 6, 6);
        p.drawEllipse(QRectF(kWrLeft + 4, mid - kWrAvatar / 2.0, kWrAvatar, kWrAvatar));
        p.drawRoundedRect(QRectF(kWrLeft + kWrAvatar + 16, mid - 12, std::max(40, width() / 3), 10), 5, 5);
        p.drawRoundedRect(QRectF(kWrLeft + kWrAvatar + 16, mid + 4, std::max(30, width() / 5), 8), 4, 4);
        p.drawRoundedRect(QRectF(width() - kWrChipW + 10, mid - 12, kWrChipW - 20, 24), 12, 12);
    }
};

// The minimum height covers the fixed layout below: the icon spans 36 to 92 and the text 106 to
// 166, inside 180. The text breaks only at its own newlines, since no word wrap flag is passed.
class WeeklyRankingMessage : public QWidget {
public:
    explicit WeeklyRankingMessage(QString text) : m_text(std::move(text)) { setMinimumHeight(180); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF icon(width() / 2.0 - 28, 36, 56, 56);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8B, 0x45, 0xA3, 40));
        p.drawEllipse(icon);
        ui::IconGlyph{kWrEmptyGlyph, 26, QColor::fromRgba(kWrPurple)}.paint(p, icon);
        p.setPen(QColor(0xB0, 0xB0, 0xB0));
        p.setFont(ui::font(ui::TextStyle{14, FontWeight::Medium, 0, 1.4}));
        p.drawText(QRectF(16, icon.bottom() + 14, width() - 32, 60), Qt::AlignHCenter | Qt::AlignTop, m_text);
    }

private:
    QString m_text;
};

class WeeklyRankingDivider : public QWidget {
public:
    WeeklyRankingDivider() { setFixedHeight(32); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QFont f = ui::font(ui::TextStyle{11, FontWeight::Bold, 1.2});
        const QString text = QStringLiteral("Sua posição");
        const qreal tw = QFontMetricsF(f).horizontalAdvance(text);
        const qreal mid = height() / 2.0;
        const QColor line(255, 255, 255, 30);
        // Each line stops 10 px short of the text and 12 px short of the edge, hence the 22. At
        // width 320 with an 80 px text, the left line runs from 12 to 110, the text from 120 to
        // 200 and the right line from 210 to 308.
        p.fillRect(QRectF(12, mid, (width() - tw) / 2 - 22, 1), line);
        p.fillRect(QRectF((width() + tw) / 2 + 10, mid, (width() - tw) / 2 - 22, 1), line);
        p.setFont(f);
        p.setPen(QColor::fromRgba(kWrGrey));
        p.drawText(rect(), Qt::AlignCenter, text);
    }
};

} // namespace

// The student's own row inside the list is highlighted through isCurrentUser, the one added below
// the divider through the highlight argument. m_highlight reads m_entry, so m_entry has to stay
// declared before it in the class.
WeeklyRankingRow::WeeklyRankingRow(TimerWeeklyRankingEntry entry, bool highlight, std::function<void(QString)> openProfile,
                                   QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry)), m_highlight(highlight || m_entry.isCurrentUser), m_open(std::move(openProfile))
{
    setFixedHeight(kHeight);
    setAccessibleName(m_entry.displayName());
    if (tappable())
        setCursor(Qt::PointingHandCursor);
    UserAvatarParams avatar;
    avatar.userId = m_entry.userId;
    avatar.name = m_entry.displayName();
    avatar.size = kWrAvatar;
    avatar.showRing = m_highlight;
    avatar.ringColor = m_highlight ? std::optional<QColor>(QColor::fromRgba(kWrGold)) : std::nullopt;
    avatar.ringWidth = 2;
    auto *face = new UserAvatarWidget(avatar, this);
    // Lets presses on the avatar, and on the name below, reach the row; otherwise the children
    // would be hit first and the row could not rely on seeing the tap.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    face->move(kWrLeft + 4, (kHeight - face->sizeHint().height()) / 2);
    UserNameParams name;
    name.name = m_entry.displayName();
    name.nameStyle = m_entry.nameStyle;
    name.textStyle = ui::TextStyle{14, FontWeight::SemiBold};
    name.color = m_highlight ? QColor::fromRgba(kWrGold) : QColor(Qt::white);
    auto *label = new UserNameWidget(name, this);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // paintEvent finds the label again by this name to place it, so both strings must change
    // together.
    label->setObjectName(QStringLiteral("WeeklyRankingName"));
}

// A missing state code and an empty one count the same, and the separator is added only after a
// username. An empty result makes paintEvent skip the line.
QString WeeklyRankingRow::subline() const
{
    QString out;
    if (!m_entry.username.isEmpty())
        out = QLatin1Char('@') + m_entry.username;
    if (m_entry.stateCode && !m_entry.stateCode->isEmpty())
        out += (out.isEmpty() ? QString() : QStringLiteral(" · ")) + *m_entry.stateCode;
    return out;
}

// The point is kept in global coordinates: a row that scrolls along with the pointer keeps the
// same local position under it, so a local distance would make a drag look like a tap.
void WeeklyRankingRow::mousePressEvent(QMouseEvent *event)
{
    // Remembered only: the press goes on up, so a drag that starts here still pulls the
    // sheet, scrolls the list or swipes the tab.
    m_pressedAt = event->globalPosition().toPoint();
    event->ignore();
}

void WeeklyRankingRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap, not the end of a drag that began on the row.
    const bool tap = (event->globalPosition().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance();
    // The distance is the sum of both axes: with a drag distance of 10, a move of 6 by 5 is
    // already a drag. m_open is tested because calling an empty std::function throws.
    if (event->button() == Qt::LeftButton && tap && tappable() && m_open && rect().contains(event->position().toPoint()))
        m_open(m_entry.username);
}

void WeeklyRankingRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold = QColor::fromRgba(kWrGold);
    // Painted first so that the tint and the edge bar lie under everything else in the row.
    if (m_highlight) {
        p.fillRect(rect(), QColor(0xEC, 0xC8, 0x55, 20));
        p.fillRect(QRectF(0, 0, 3, height()), gold);
    }
    const qreal mid = height() / 2.0;
    const QRectF place(6, mid - 14, kWrLeft - 10, 28);
    if (m_entry.position > 3) {
        p.setPen(QColor::fromRgba(kWrGrey));
        p.setFont(ui::font(ui::TextStyle{13, FontWeight::Bold}));
        p.drawText(place, Qt::AlignCenter, QStringLiteral("#%1").arg(m_entry.position));
    } else {
        // The 28 px medal is centred in the 34 px wide place column, so it spans x 9 to 37.
        paintLigaMedal(p, QRectF(place.center().x() - 14, mid - 14, 28, 28), m_entry.position);
    }
    // Name (the child) and "você" pill, then the subline.
    const int textX = kWrLeft + kWrAvatar + 16;
    const int textW = width() - textX - kWrChipW - 8;
    const QFont pillFont = ui::font(ui::TextStyle{10, FontWeight::Bold});
    const int pillW = m_highlight ? int(QFontMetricsF(pillFont).horizontalAdvance(QStringLiteral("você"))) + 14 : 0;
    if (auto *label = findChild<UserNameWidget *>(QStringLiteral("WeeklyRankingName"))) {
        // The name gets the width it asks for, up to what the pill leaves. At row width 320, textW
        // is 126; a 40 px pill caps the name at 80, and without a pill the cap is 120. The floor
        // of 20 keeps the width positive in a very narrow row.
        const int nameW = std::max(20, std::min(label->sizeHint().width(), textW - pillW - 6));
        label->setGeometry(textX, int(mid) - 21, nameW, 22);
        if (m_highlight) {
            const QRectF pill(textX + nameW + 6, mid - 18, pillW, 16);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xEC, 0xC8, 0x55, 46));
            p.drawRoundedRect(pill, 8, 8);
            p.setFont(pillFont);
            p.setPen(gold);
            p.drawText(pill, Qt::AlignCenter, QStringLiteral("você"));
        }
    }
    const QString sub = subline();
    if (!sub.isEmpty()) {
        p.setFont(ui::font(ui::TextStyle{12, FontWeight::Regular}));
        p.setPen(QColor::fromRgba(kWrGrey));
        // The metrics come from the painter, so the subline font must be set before this call for
        // the cut to fit.
        p.drawText(QRectF(textX, mid + 2, textW, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(sub, Qt::ElideRight, textW));
    }
    // The time chip, and the streak under it.
    const QColor tone = m_highlight ? gold : QColor::fromRgba(kWrPurple);
    // Alone, the chip is centred on the row, y 20 to 44. With a streak it moves up to 12 to 36,
    // and the streak takes 39 to 55 below it.
    const QRectF chip(width() - kWrChipW, mid - (m_entry.currentStreak > 0 ? 20 : 12), kWrChipW - 10, 24);
    p.setPen(QPen(QColor(tone.red(), tone.green(), tone.blue(), 82), 1));
    p.setBrush(QColor(tone.red(), tone.green(), tone.blue(), 36));
    p.drawRoundedRect(chip, 12, 12);
    const QFont chipFont = ui::font(ui::TextStyle{12, FontWeight::Bold});
    const QString time = m_entry.timeLabel();
    const qreal timeW = QFontMetricsF(chipFont).horizontalAdvance(time);
    // Icon and time are centred as one group; the 16 is the 12 px icon box plus a 4 px gap. A 40
    // px time makes a 56 px group, starting 28 px left of the chip's centre.
    const qreal startX = chip.center().x() - (timeW + 16) / 2;
    ui::IconGlyph{kWrClockGlyph, 11, tone}.paint(p, QRectF(startX, chip.top(), 12, chip.height()));
    p.setFont(chipFont);
    p.setPen(tone);
    p.drawText(QRectF(startX + 16, chip.top(), timeW + 2, chip.height()), Qt::AlignVCenter | Qt::AlignLeft, time);
    if (m_entry.currentStreak > 0) {
        const QColor orange = QColor::fromRgba(kWrOrange);
        const QRectF streak(chip.left(), chip.bottom() + 3, chip.width(), 16);
        const QString days = QStringLiteral("%1d").arg(m_entry.currentStreak);
        p.setFont(ui::font(ui::TextStyle{11, FontWeight::Bold}));
        const qreal dw = p.fontMetrics().horizontalAdvance(days);
        const qreal sx = streak.center().x() - (dw + 14) / 2;
        ui::IconGlyph{kWrFlameGlyph, 11, orange}.paint(p, QRectF(sx, streak.top(), 12, streak.height()));
        p.setPen(orange);
        p.drawText(QRectF(sx + 14, streak.top(), dw + 2, streak.height()), Qt::AlignVCenter | Qt::AlignLeft, days);
    }
}

WeeklyRankingBoardList::WeeklyRankingBoardList(std::function<void(QString)> openProfile, QWidget *parent)
    : QScrollArea(parent), m_open(std::move(openProfile))
{
    setFrameShape(QFrame::NoFrame);
    // Makes the content follow the viewport's width, which the rows need as they lay themselves
    // out from width().
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Starts with placeholders, so the list has a content widget before the first board arrives.
    setBoard(true, std::nullopt);
}

void WeeklyRankingBoardList::rebuild(QWidget *content)
{
    content->setAttribute(Qt::WA_TranslucentBackground);
    // takeWidget hands the old content back, so it must be deleted here. Left in place, setWidget
    // would delete it at once, which could destroy a row whose mouse handler is still running when
    // its callback leads to a new board.
    if (QWidget *old = takeWidget())
        old->deleteLater();
    setWidget(content);
    content->setAutoFillBackground(false); // setWidget turns it on; the sheet's surface shows through
}

// Also the path setBoard takes for an empty board, so it sets all the state the getters report by
// itself.
void WeeklyRankingBoardList::setMessage(const QString &message)
{
    m_shows = Shows::empty;
    m_ownPlace = false;
    m_message = message;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new WeeklyRankingMessage(message));
    column->addStretch();
    rebuild(content);
}

void WeeklyRankingBoardList::setBoard(bool loading, const std::optional<TimerWeeklyRankingData> &board)
{
    // Loading wins over a board that is already there: placeholders replace its rows. Past this
    // check, a board that is not loading is present and has content, which the loop below relies
    // on.
    if (!loading && (!board || board->isEmpty())) {
        setMessage(QString::fromUtf8(kEmpty));
        return;
    }
    m_message.clear();
    m_ownPlace = false;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(2);
    if (loading) {
        m_shows = Shows::placeholder;
        for (int i = 0; i < 8; ++i)
            column->addWidget(new WeeklyRankingPlaceholder);
    } else {
        m_shows = Shows::rows;
        for (const TimerWeeklyRankingEntry &e : board->entries)
            column->addWidget(new WeeklyRankingRow(e, false, m_open));
        // With 20 entries and the student in 57th place, the column holds 20 rows, the divider and
        // the student's row. A student already in the entries gets no second row.
        if (!board->currentUserInEntries() && board->currentUser) {
            m_ownPlace = true;
            column->addWidget(new WeeklyRankingDivider);
            column->addWidget(new WeeklyRankingRow(*board->currentUser, true, m_open));
        }
    }
    column->addStretch();
    rebuild(content);
}

// Includes the student's own row under the divider, so it can return one more than the board's
// entries. Placeholders are another type and are not found.
QList<WeeklyRankingRow *> WeeklyRankingBoardList::rows() const
{
    return widget() ? widget()->findChildren<WeeklyRankingRow *>() : QList<WeeklyRankingRow *>{};
}

} // namespace kelvra

#include "moc_weekly_ranking_board_list.cpp"
