// The guardian panel's record views: GuardianHistory and GuardianAdultsList (declared in
// guardian_ui.h).

#include "core/user/widgets/user_avatar_widget.h"
#include "core/user/guardian/guardian_ui.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <memory>

namespace kelvra {

namespace {
// Shows the guardian's read-only records of a supervised account: the log of link events, the
// adults in contact with it and the header with avatar, name and status pills. Static functions
// turn each record into Portuguese text, and the setters put that text into widgets. The two lists
// reuse their rows by position: missing rows are added at the end, surplus ones are taken from the
// end and the others get new content, so rows hold no identity of their own. The lists own the
// small structs that point to a row's parts, while the widgets belong to their Qt parents. The
// header has a fixed set of children and only refreshes them.
constexpr qreal kRecordsTextPx = 13;
constexpr qreal kRecordsDayPx = 11.5;
constexpr qreal kRecordsIconPx = 14;
constexpr qreal kRecordsNamePx = 14;
constexpr int kRecordsAvatar = 36;
constexpr int kHeaderAvatar = 64;
constexpr qreal kHeaderNamePx = 20;
constexpr qreal kHeaderLinePx = 13;
constexpr qreal kHeaderGradient = 0.16;
constexpr qreal kHeaderRadius = 18;

// Reads the meaning from the JSON type: true or false is a permission, null a removed daily limit,
// and a number a limit in minutes, so 90 becomes "1 h 30 min". Strings are shown without quotes,
// and arrays or objects as their JSON text.
QString historyValueText(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("liberado") : QStringLiteral("protegido");
    if (value.is_null())
        return QStringLiteral("sem limite");
    // Read as double so that whole and fractional numbers are both accepted; the cast then drops
    // the fraction.
    if (value.is_number())
        return formatLimit(qint64(value.get<double>()));
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QString historyKeyLabel(const QString &key)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("allow_rankings"), QStringLiteral("ranking")},
        {QStringLiteral("allow_profile_details"), QStringLiteral("estado e mapa no perfil")},
        {QStringLiteral("allow_ai"), QStringLiteral("Kelvra AI")},
        {QStringLiteral("allow_reminders"), QStringLiteral("lembretes")},
        {QStringLiteral("daily_limit_minutes"), QStringLiteral("limite diário")},
    };
    // A key missing from the table is shown as it is, so a control not listed here still appears
    // in the history.
    return labels.value(key, key);
}

// A label cut with an ellipsis at its width.
class GuardianElidedLabel : public QLabel {
public:
    // The full text lives in m_full, while QLabel's own text is whatever fits. The accessible name
    // stays complete, so a screen reader reads the whole name even when the screen shows it cut.
    GuardianElidedLabel(QString text, qreal px, QColor colour, ui::FontWeight weight) : m_full(std::move(text))
    {
        setFont(ui::font(ui::TextStyle{px, weight}));
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, colour);
        setPalette(palette);
        // Names come from users: as plain text, markup typed into one is shown and not
        // interpreted.
        setTextFormat(Qt::PlainText);
        // The width of the text is ignored, so a long name can't widen the row; the label takes
        // what the layout leaves and cuts to that.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setAccessibleName(m_full);
        setText(m_full);
    }
    [[nodiscard]] const QString &fullText() const { return m_full; }
    // Cuts at once for the current width, because a new text alone brings no resize event. Before
    // the first layout that width is provisional, and resizeEvent cuts again.
    void setFullText(const QString &text)
    {
        if (text == m_full)
            return;
        m_full = text;
        setAccessibleName(m_full);
        setText(QFontMetricsF(font()).elidedText(m_full, Qt::ElideRight, width()));
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Always cut from m_full, never from the text already shown, so the letters come back when
        // the label gets wider.
        setText(QFontMetricsF(font()).elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};
} // namespace

// ---- GuardianHistory

QString GuardianHistory::describe(const GuardianLinkEvent &event)
{
    if (event.kind == QLatin1String("linked"))
        return QStringLiteral("Vínculo confirmado");
    if (event.kind == QLatin1String("birth_date_changed"))
        return QStringLiteral("Data de nascimento corrigida");
    if (event.kind == QLatin1String("teen_suspended"))
        return QStringLiteral("Conta suspensa");
    if (event.kind == QLatin1String("controls_changed")) {
        QStringList items;
        if (event.details.is_object()) {
            for (auto it = event.details.begin(); it != event.details.end(); ++it)
                items << historyKeyLabel(QString::fromStdString(it.key())) + QStringLiteral(": ") + historyValueText(it.value());
        }
        return QStringLiteral("Controles: ") + items.join(QStringLiteral(", "));
    }
    return event.kind;
}

// Pointers only: the labels are children of row, and row becomes a child of the history widget.
// Deleting a Line frees none of them.
struct GuardianHistory::Line {
    QWidget *row;
    QLabel *text;
    QLabel *day;
};

GuardianHistory::GuardianHistory(const QList<GuardianLinkEvent> &events, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GuardianHistory"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    // First in the column and never removed, only hidden, so the event rows always follow it.
    m_empty = guardianLabel(QStringLiteral("Nada ainda."), kRecordsTextPx, ui::color::TextBody);
    column->addWidget(m_empty);
    setEvents(events);
}

// Makes the number of rows match the events, then rewrites every row, reused ones included. The
// events are shown in the order given; nothing is sorted here.
void GuardianHistory::setEvents(const QList<GuardianLinkEvent> &events)
{
    m_empty->setVisible(events.isEmpty());
    while (m_lines.size() < events.size()) {
        auto *line = new Line{new QWidget, nullptr, nullptr};
        auto *row = new QHBoxLayout(line->row);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::space::GapSmall);
        auto *icon = new ui::IconGlyphView({guardian_glyph::History, kRecordsIconPx, guardian_color::Teal});
        icon->setFixedSize(int(kRecordsIconPx), int(kRecordsIconPx) + 4);
        row->addWidget(icon, 0, Qt::AlignTop);
        line->text = guardianLabel(QString(), kRecordsTextPx, ui::color::TextPrimary);
        line->text->setObjectName(QStringLiteral("GuardianHistoryLine"));
        row->addWidget(line->text, 1);
        line->day = guardianLabel(QString(), kRecordsDayPx, ui::color::TextMuted);
        line->day->setWordWrap(false);
        row->addWidget(line->day, 0, Qt::AlignTop);
        // The row gets its parent here; until then only the Line points to it.
        layout()->addWidget(line->row);
        line->row->show(); // at once, not when the layout's queued show runs
        m_lines << line;
    }
    while (m_lines.size() > events.size()) {
        std::unique_ptr<Line> line(m_lines.takeLast());
        // Deleting the row also deletes its icon and labels and takes it out of the layout. The
        // Line itself goes with the unique_ptr at the end of the block, after its pointer has been
        // used.
        delete line->row;
    }
    for (qsizetype i = 0; i < events.size(); ++i) {
        m_lines[i]->text->setText(describe(events[i]));
        m_lines[i]->day->setText(formatDay(events[i].at));
    }
}

// Frees the structs only; the row widgets are deleted by Qt as children of this widget.
GuardianHistory::~GuardianHistory()
{
    qDeleteAll(m_lines);
}

// ---- GuardianAdultsList

QString GuardianAdultsList::displayName(const GuardianAdultContact &adult)
{
    // The fallback carries the "@", so a username can't be mistaken for a name.
    return adult.name.isEmpty() ? QStringLiteral("@") + adult.username : adult.name;
}

// Tests the kinds one by one instead of looping over the set, because a QSet has no fixed order
// and the words would change places between runs. Kinds other than these three add nothing.
QString GuardianAdultsList::kinds(const QSet<QString> &kinds)
{
    QStringList words;
    if (kinds.contains(QStringLiteral("follows")))
        words << QStringLiteral("segue");
    if (kinds.contains(QStringLiteral("followed_by")))
        words << QStringLiteral("é seguido por");
    if (kinds.contains(QStringLiteral("room")))
        words << QStringLiteral("esteve na mesma sala");
    return words.join(QStringLiteral(" · "));
}

// For the username user1 with the kinds room and follows this gives "@user1 · segue · esteve na
// mesma sala".
QString GuardianAdultsList::lineFor(const GuardianAdultContact &adult)
{
    return QStringLiteral("@") + adult.username + QStringLiteral(" · ") + kinds(adult.kinds);
}

// As with the history's Line, the struct owns nothing: avatar and labels are children of row.
struct GuardianAdultsList::Row {
    QWidget *row;
    UserAvatarWidget *avatar;
    GuardianElidedLabel *name;
    GuardianElidedLabel *line;
};

GuardianAdultsList::GuardianAdultsList(const QList<GuardianAdultContact> &adults, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GuardianAdultsList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    m_empty = guardianLabel(QStringLiteral("Nenhum perfil de adulto segue, é seguido ou esteve numa sala de simulado "
                                           "com a conta nos últimos 90 dias."),
                            kRecordsTextPx, ui::color::TextBody);
    column->addWidget(m_empty);
    setAdults(adults);
}

GuardianAdultsList::~GuardianAdultsList()
{
    qDeleteAll(m_rows);
}

// Surplus rows go first, then a single loop updates the rows that exist and appends the rest. With
// two rows and three adults, 0 and 1 are updated and 2 is added.
void GuardianAdultsList::setAdults(const QList<GuardianAdultContact> &adults)
{
    m_empty->setVisible(adults.isEmpty());
    while (m_rows.size() > adults.size()) {
        std::unique_ptr<Row> row(m_rows.takeLast());
        delete row->row;
    }
    for (qsizetype i = 0; i < adults.size(); ++i) {
        const GuardianAdultContact &adult = adults[i];
        // Keyed by the username: the record carries no user id, and the configuration it
        // carries is the only one shown (none: the initials), nothing is looked up.
        UserAvatarParams avatar{.userId = adult.username,
                                .name = displayName(adult),
                                .size = kRecordsAvatar,
                                .avatarConfig = adult.avatarConfig.value_or(Json::object())};
        // Each pass adds at most one row, so i can equal the row count but never go past it, and
        // m_rows[i] below is always valid.
        if (i == m_rows.size()) {
            auto *row = new Row{new QWidget, new UserAvatarWidget(avatar), nullptr, nullptr};
            auto *layout = new QHBoxLayout(row->row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(ui::space::Gap);
            layout->addWidget(row->avatar, 0, Qt::AlignVCenter);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(ui::space::GapText);
            row->name = new GuardianElidedLabel(displayName(adult), kRecordsNamePx, ui::color::TextPrimary, ui::FontWeight::SemiBold);
            row->name->setObjectName(QStringLiteral("GuardianAdultName"));
            texts->addWidget(row->name);
            row->line = new GuardianElidedLabel(lineFor(adult), kRecordsTextPx - 0.5, ui::color::TextBody, ui::FontWeight::Regular);
            row->line->setObjectName(QStringLiteral("GuardianAdultKinds"));
            texts->addWidget(row->line);
            layout->addLayout(texts, 1);
            this->layout()->addWidget(row->row);
            row->row->show();
            m_rows << row;
            // A new row was built with its final texts and avatar, so there is nothing left to
            // update.
            continue;
        }
        Row *row = m_rows[i];
        const UserAvatarParams &shown = row->avatar->params();
        // The avatar is set again only if something it shows has changed, so refreshing the list
        // with equal data leaves it alone.
        if (shown.userId != avatar.userId || shown.name != avatar.name || shown.avatarConfig != avatar.avatarConfig)
            row->avatar->setParams(std::move(avatar));
        row->name->setFullText(displayName(adult));
        row->line->setFullText(lineFor(adult));
    }
}

// ---- GuardianTeenHeader

QString GuardianTeenHeader::ageBand(AgeBracket bracket)
{
    // No default case, so compilers that check switches over enums can point here when a bracket
    // is added. The empty string after it covers a value outside the enum.
    switch (bracket) {
    case AgeBracket::under14: return QStringLiteral("12 ou 13 anos");
    case AgeBracket::age14to15: return QStringLiteral("14 ou 15 anos");
    case AgeBracket::age16to17: return QStringLiteral("16 ou 17 anos");
    case AgeBracket::adult: return QStringLiteral("18 anos ou mais");
    }
    return {};
}

// Always holds the supervision text first, and a second entry only for a suspended account: with
// its end date if there is one, else "Conta suspensa". setDetail relies on this order and count.
QStringList GuardianTeenHeader::pillTexts(const GuardianTeenDetail &detail)
{
    QStringList out{QStringLiteral("Supervisão desde ") + formatShortDay(detail.since)};
    if (detail.suspended)
        out << (detail.suspensionEndsAt ? QStringLiteral("Suspensa até ") + formatShortDay(*detail.suspensionEndsAt)
                                        : QStringLiteral("Conta suspensa"));
    return out;
}

GuardianTeenHeader::GuardianTeenHeader(const GuardianTeenDetail &detail, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GuardianTeenHeader"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ui::space::Px20, ui::space::Px20, ui::space::Px20, ui::space::Px20);
    row->setSpacing(ui::space::Px16);
    // Size and ring are fixed here; setDetail later changes only the identity and the
    // configuration. Without a name the avatar gets the bare username, while the label beside it
    // shows it with "@".
    m_avatar = new UserAvatarWidget({.userId = detail.teenId,
                                     .name = detail.name.isEmpty() ? detail.username : detail.name,
                                     .size = kHeaderAvatar,
                                     .avatarConfig = detail.avatarConfig.value_or(Json::object()),
                                     .showRing = true,
                                     .ringColor = guardian_color::Teal.color(),
                                     .ringWidth = 2});
    row->addWidget(m_avatar, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    auto *name = new GuardianElidedLabel(QString(), kHeaderNamePx, ui::color::TextPrimary, ui::FontWeight::Bold);
    name->setObjectName(QStringLiteral("GuardianTeenHeaderName"));
    // Kept under its base type, as GuardianElidedLabel is known only in this file; setDetail casts
    // it back.
    m_name = name;
    texts->addWidget(m_name);
    m_line = guardianLabel(QString(), kHeaderLinePx, ui::color::TextBody);
    texts->addWidget(m_line);
    texts->addSpacing(ui::space::Px6);
    // The pills wrap onto a second line where the column is too narrow for both.
    auto *pillRow = new QWidget(this);
    pillRow->setObjectName(QStringLiteral("GuardianTeenHeaderPills"));
    QSizePolicy wrapping(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells the column that this row's height follows from its width, so a second line of pills
    // gets its space.
    wrapping.setHeightForWidth(true);
    pillRow->setSizePolicy(wrapping);
    auto *pills = new ui::FlowLayout(ui::space::GapSmall, pillRow);
    pills->setContentsMargins(0, 0, 0, 0);
    m_since = new GuardianPill(guardian_glyph::Shield, QString(), guardian_color::Teal, pillRow);
    pills->addWidget(m_since);
    // Created even for an account that isn't suspended, so setDetail only has to show or hide it
    // and the order of the pills stays fixed.
    m_suspension = new GuardianPill(guardian_glyph::Warning, QString(), guardian_color::Suspended, pillRow);
    pills->addWidget(m_suspension);
    texts->addWidget(pillRow);
    row->addLayout(texts, 1);
    // The name, the line and the pills are still empty at this point and get their texts here, by
    // the same path as later updates.
    setDetail(detail);
}

void GuardianTeenHeader::setDetail(const GuardianTeenDetail &detail)
{
    const UserAvatarParams &shown = m_avatar->params();
    const QString avatarName = detail.name.isEmpty() ? detail.username : detail.name;
    const Json config = detail.avatarConfig.value_or(Json::object());
    if (shown.userId != detail.teenId || shown.name != avatarName || shown.avatarConfig != config) {
        // Starts from a copy of the current parameters, so size and ring survive the change.
        UserAvatarParams params = shown;
        params.userId = detail.teenId;
        params.name = avatarName;
        params.avatarConfig = config;
        m_avatar->setParams(std::move(params));
    }
    static_cast<GuardianElidedLabel *>(m_name)->setFullText(detail.name.isEmpty() ? QStringLiteral("@") + detail.username
                                                                                   : detail.name);
    m_line->setText(QStringLiteral("@") + detail.username + QStringLiteral(" · ") + ageBand(detail.bracket));
    const QStringList labels = pillTexts(detail);
    // front() is valid because pillTexts never returns an empty list.
    m_since->setLabel(labels.front());
    // With a single entry back() would be the supervision text again, so the count is checked
    // before the second pill is filled and shown.
    m_suspension->setLabel(labels.size() > 1 ? labels.back() : QString());
    m_suspension->setVisible(labels.size() > 1);
}

// Paints only the card behind the children: a teal tint at the top left that runs into the surface
// colour at the bottom right, inside a 1 px border.
void GuardianTeenHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, ui::withAlpha(guardian_color::Teal.color(), kHeaderGradient));
    gradient.setColorAt(1, ui::color::Surface.color());
    p.setPen(QPen(guardian_color::TealBorder.color(), 1));
    p.setBrush(gradient);
    p.drawRoundedRect(box, kHeaderRadius, kHeaderRadius);
}

} // namespace kelvra
