#include "features/screens/study_cycle/widgets/distribution_panel.h"

#include "core/theme/app_theme.h"
#include "core/utils/responsive.h"
#include "core/widgets/app_message.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/models/parse_hex_color.h"
#include "features/screens/study_cycle/utils/cycle_minutes_text.h"
#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "features/screens/study_cycle/widgets/weekly_lock_sheet.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

namespace distglyph {
inline constexpr char32_t Lock = 0xE10B;
inline constexpr char32_t LockOpen = 0xE10C;
inline constexpr char32_t Info = 0xE0F9;
inline constexpr char32_t CircleAlert = 0xE077;
} // namespace distglyph

// Column widths of the header and the wide rows, before the Responsive scale.
constexpr int kDistWeightColumn = 52;
constexpr int kDistTopicsColumn = 40;
constexpr int kDistBlocksColumn = 44;
constexpr int kDistLockColumn = 36;
constexpr int kDistSubjectStretch = 4;
constexpr int kDistHoursStretch = 3;
constexpr QSize kDistDotsBox{22, 20};
constexpr qreal kDistDotsBaseShare = 0.08;
constexpr qreal kDistDotsValueShare = 0.22;
constexpr qreal kDistDotsBorderShare = 0.35;
constexpr qreal kDistBarHeight = 6;
constexpr qreal kDistWarningFillShare = 0.10;
constexpr qreal kDistWarningBorderShare = 0.35;
constexpr ui::Rgba kDistLockedGold{0xFFECC855};
constexpr ui::Rgba kDistUnlockedGrey{0xFF808080};
constexpr ui::Rgba kDistDivider{0xFF2E2E2E};

int distPx(const Responsive &r, qreal v) { return int(std::round(r.space(v))); }

// The value of a weight or difficulty in a small box tinted by it: the higher the value,
// the stronger the tint.
class DistributionDots : public QWidget {
public:
    DistributionDots(const Responsive &r, int value, QColor color)
        : m_value(value), m_color(color), m_font(cyclehome::font(r, 11, ui::FontWeight::Bold))
    {
        setFixedSize(distPx(r, kDistDotsBox.width()), distPx(r, kDistDotsBox.height()));
        ui::setAccessibleRole(this, QAccessible::StaticText);
        setAccessibleName(QString::number(value));
    }

    [[nodiscard]] static qreal fillShare(int value)
    {
        return kDistDotsBaseShare + kDistDotsValueShare * std::clamp(value, 1, 10) / 10.0;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_color;
        fill.setAlphaF(float(fillShare(m_value)));
        QColor border = m_color;
        border.setAlphaF(float(kDistDotsBorderShare));
        p.setPen(QPen(border, ui::space::Hairline));
        p.setBrush(fill);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(box, ui::radius::Px4, ui::radius::Px4);
        p.setFont(m_font);
        p.setPen(AppTheme::readableOnDark(m_color));
        p.drawText(box, Qt::AlignCenter, QString::number(m_value));
    }

private:
    int m_value;
    QColor m_color;
    QFont m_font;
};

// The share of a row: a thin rounded bar filled in the group colour.
class DistributionShareBar : public QWidget {
public:
    DistributionShareBar(const Responsive &r, double share, QColor color) : m_share(share), m_color(color)
    {
        setFixedHeight(distPx(r, kDistBarHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumWidth(distPx(r, 24));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF track(rect());
        const qreal radius = track.height() / 2;
        p.setBrush(QColor(cyclehome::BarTrack));
        p.drawRoundedRect(track, radius, radius);
        if (m_share <= 0)
            return;
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(track.left(), track.top(), std::max(track.height(), track.width() * m_share), track.height()),
                          radius, radius);
    }

private:
    double m_share;
    QColor m_color;
};

// A target-0 badge: an icon whose tooltip also opens on a press.
class DistributionBadge : public ui::Pressable {
public:
    DistributionBadge(const Responsive &r, char32_t glyph, QColor color, const QString &tooltip)
    {
        const qreal size = r.icon(14);
        auto *icon = new ui::IconGlyphView(ui::IconGlyph{glyph, size, color}, this);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        const int side = int(std::ceil(size));
        icon->setGeometry(0, 0, side, side);
        setFixedSize(side, side);
        ui::setAccessibleRole(this, QAccessible::Graphic);
        setAccessibleName(tooltip);
        setCursor(Qt::PointingHandCursor);
        ui::Tooltip::attach(this, tooltip);
        onPressed = [this] {
            if (ui::Tooltip *tip = ui::Tooltip::of(this))
                tip->showNow();
        };
    }
};

// A box of the panel (a warning, the explainer): its content inside a padding on a
// rounded fill with a thin border.
class DistributionTintBox : public QWidget {
public:
    DistributionTintBox(const Responsive &r, QWidget *content, QColor fill, QColor border) : m_fill(fill), m_border(border)
    {
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(distPx(r, 12), distPx(r, 10), distPx(r, 12), distPx(r, 10));
        l->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_border, ui::space::Hairline));
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Px12, ui::radius::Px12);
    }

private:
    QColor m_fill;
    QColor m_border;
};

QWidget *distDivider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, QColor(kDistDivider));
    line->setPalette(pal);
    return line;
}

QWidget *distFixed(QWidget *w, int width, Qt::Alignment align = Qt::AlignCenter)
{
    auto *box = new QWidget;
    box->setFixedWidth(width);
    auto *l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    if (w)
        l->addWidget(w, 0, align);
    return box;
}

QWidget *distWarning(const Responsive &r, const QString &text, const std::optional<QString> &actionLabel,
                     std::function<void()> action)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(distPx(r, ui::space::Px10));
    const qreal size = r.icon(16);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{cyclehome::glyph::TriangleAlert, size, cyclehome::Orange});
    icon->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(distPx(r, ui::space::Px4));
    column->addWidget(cycleText(r, text, 12.5, ui::FontWeight::Regular, cyclehome::Grey, 0));
    if (actionLabel && action) {
        CycleButtonStyle style{QColor(cyclehome::Orange)};
        style.weight = ui::FontWeight::Bold;
        style.textPx = 12.5;
        style.height = 28;
        style.paddingH = 0;
        column->addWidget(new CycleButton(r, *actionLabel, 0, style, std::move(action)), 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    auto *box = new DistributionTintBox(r, content, cyclehome::Orange.withAlpha(kDistWarningFillShare),
                                        cyclehome::Orange.withAlpha(kDistWarningBorderShare));
    box->setObjectName(QStringLiteral("distributionWarning"));
    return box;
}

QWidget *distHeaderCell(const Responsive &r, const QString &text, Qt::Alignment align = Qt::AlignLeft)
{
    QWidget *t = cycleText(r, text, 10, ui::FontWeight::Bold, cyclehome::GreyDim, 1, 0.6);
    t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *box = new QWidget;
    auto *l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(t, 1, align | Qt::AlignVCenter);
    return box;
}

QWidget *distHeaderRow(const Responsive &r)
{
    auto *row = new QWidget;
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, distPx(r, ui::space::Px6));
    l->setSpacing(distPx(r, ui::space::Px6));
    l->addWidget(distHeaderCell(r, QStringLiteral("MATÉRIA")), kDistSubjectStretch);
    QWidget *weight = distHeaderCell(r, QStringLiteral("PESO"), Qt::AlignHCenter);
    weight->setFixedWidth(distPx(r, kDistWeightColumn));
    l->addWidget(weight);
    QWidget *difficulty = distHeaderCell(r, QStringLiteral("DIFIC."), Qt::AlignHCenter);
    difficulty->setFixedWidth(distPx(r, kDistWeightColumn));
    l->addWidget(difficulty);
    QWidget *topics = distHeaderCell(r, QStringLiteral("CONT."), Qt::AlignHCenter);
    topics->setFixedWidth(distPx(r, kDistTopicsColumn));
    l->addWidget(topics);
    l->addWidget(distHeaderCell(r, QStringLiteral("HORAS")), kDistHoursStretch);
    QWidget *blocks = distHeaderCell(r, QStringLiteral("BLOCOS"), Qt::AlignHCenter);
    blocks->setFixedWidth(distPx(r, kDistBlocksColumn));
    l->addWidget(blocks);
    auto *lock = new QWidget;
    lock->setFixedWidth(distPx(r, kDistLockColumn));
    l->addWidget(lock);
    row->setObjectName(QStringLiteral("distributionHeader"));
    return row;
}

// What a row is drawn from.
struct DistRowInput {
    const DistributionRow *row = nullptr;
    double share = 0;
    std::optional<int> blocks;
    bool showGroup = false;
    bool busy = false;
};

class DistributionSubjectRow : public QWidget {
public:
    DistributionSubjectRow(const Responsive &r, const DistRowInput &in, bool wide, std::function<void()> onLock)
    {
        const StudyCycleGroup &group = in.row->group;
        const StudyCycleSubject &subject = in.row->subject;
        const QColor color = parseHexColor(group.colorHex).color();
        const bool rodizio = group.mode == StudyGroupMode::rodizio;
        setObjectName(QStringLiteral("distributionRow:") + subject.id);

        auto nameBlock = [&] {
            auto *box = new QWidget;
            auto *l = new QVBoxLayout(box);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(0);
            QWidget *name = cycleText(r, subject.name, 13.5, ui::FontWeight::SemiBold, cyclehome::White, 1);
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            l->addWidget(name);
            if (in.showGroup) {
                QWidget *label = cycleText(r, group.label, 11, ui::FontWeight::Regular, cyclehome::GreyDim, 1);
                label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                l->addWidget(label);
            }
            box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            return box;
        };
        auto shareLine = [&] {
            auto *box = new QWidget;
            auto *l = new QHBoxLayout(box);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(distPx(r, ui::space::Px8));
            l->addWidget(new DistributionShareBar(r, in.share, color), 1, Qt::AlignVCenter);
            if (subject.targetMinutes() == 0) {
                const bool mastered = subject.isFullyMastered();
                l->addWidget(new DistributionBadge(r, mastered ? cyclehome::glyph::BadgeCheck : distglyph::CircleAlert,
                                                   mastered ? cyclehome::Green : cyclehome::Orange,
                                                   DistributionPanel::badgeTooltip(subject)),
                             0, Qt::AlignVCenter);
            }
            QWidget *hours = cycleText(r, DistributionPanel::hm(subject.targetMinutes()), 12.5, ui::FontWeight::Bold,
                                       cyclehome::White, 1);
            hours->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            hours->setMinimumWidth(distPx(r, 40));
            l->addWidget(hours, 0, Qt::AlignVCenter);
            return box;
        };
        auto weightCell = [&](int value, QColor tint) -> QWidget * {
            if (rodizio) {
                QWidget *dash = cycleText(r, QStringLiteral("–"), 13, ui::FontWeight::Regular, cyclehome::GreyDim, 1);
                ui::Tooltip::attach(dash, DistributionPanel::rodizioSentence());
                return dash;
            }
            return new DistributionDots(r, value, tint);
        };
        auto lockCell = [&]() -> QWidget * {
            if (rodizio)
                return nullptr;
            const bool locked = subject.lockedMinutesWeek.has_value();
            m_lock = CycleButton::icon(r, locked ? distglyph::Lock : distglyph::LockOpen,
                                       locked ? kDistLockedGold.color() : kDistUnlockedGrey.color(),
                                       locked ? QStringLiteral("Destravar (voltar a distribuir por peso)")
                                              : QStringLiteral("Travar horas desta matéria"),
                                       std::move(onLock));
            m_lock->setEnabled(!in.busy);
            return m_lock;
        };
        const int blocks = in.blocks.value_or(0);

        if (wide) {
            auto *l = new QHBoxLayout(this);
            l->setContentsMargins(0, distPx(r, ui::space::Px8), 0, distPx(r, ui::space::Px8));
            l->setSpacing(distPx(r, ui::space::Px6));
            l->addWidget(nameBlock(), kDistSubjectStretch);
            l->addWidget(distFixed(weightCell(subject.weight, color), distPx(r, kDistWeightColumn)));
            l->addWidget(distFixed(weightCell(subject.difficulty, cyclehome::Orange), distPx(r, kDistWeightColumn)));
            l->addWidget(distFixed(cycleText(r, QString::number(subject.visibleTopics().size()), 12.5, ui::FontWeight::Regular,
                                             cyclehome::Grey, 1),
                                   distPx(r, kDistTopicsColumn)));
            QWidget *share = shareLine();
            share->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            l->addWidget(share, kDistHoursStretch);
            l->addWidget(distFixed(cycleText(r, QString::number(blocks), 12.5, ui::FontWeight::SemiBold, cyclehome::Grey, 1),
                                   distPx(r, kDistBlocksColumn)));
            l->addWidget(distFixed(lockCell(), distPx(r, kDistLockColumn)));
            return;
        }

        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, distPx(r, ui::space::Px10), 0, distPx(r, ui::space::Px10));
        column->setSpacing(distPx(r, ui::space::Px6));
        auto *first = new QHBoxLayout;
        first->setSpacing(distPx(r, ui::space::Px8));
        first->addWidget(nameBlock(), 1);
        first->addWidget(cycleText(r, QString::number(blocks) + (blocks == 1 ? QStringLiteral(" bloco") : QStringLiteral(" blocos")),
                                   12, ui::FontWeight::Regular, cyclehome::GreyDim, 1),
                         0, Qt::AlignVCenter);
        first->addWidget(distFixed(lockCell(), distPx(r, kDistLockColumn)), 0, Qt::AlignVCenter);
        column->addLayout(first);
        column->addWidget(shareLine());
        auto *third = new QHBoxLayout;
        third->setSpacing(distPx(r, ui::space::Px6));
        if (rodizio) {
            third->addWidget(cycleText(r, DistributionPanel::rodizioSentence(), 11.5, ui::FontWeight::Regular, cyclehome::GreyDim, 0),
                             1);
        } else {
            third->addWidget(cycleText(r, QStringLiteral("Peso"), 11.5, ui::FontWeight::Regular, cyclehome::GreyDim, 1));
            third->addWidget(new DistributionDots(r, subject.weight, color));
            third->addSpacing(distPx(r, ui::space::Px6));
            third->addWidget(cycleText(r, QStringLiteral("Dific."), 11.5, ui::FontWeight::Regular, cyclehome::GreyDim, 1));
            third->addWidget(new DistributionDots(r, subject.difficulty, cyclehome::Orange));
            third->addStretch(1);
        }
        third->addWidget(cycleText(r, QString::number(subject.topics.size()) + QStringLiteral(" conteúdos"), 11.5,
                                   ui::FontWeight::Regular, cyclehome::GreyDim, 1),
                         0, Qt::AlignVCenter);
        column->addLayout(third);
    }

    [[nodiscard]] CycleButton *lock() const { return m_lock; }

private:
    CycleButton *m_lock = nullptr;
};

QWidget *distExplainer(const Responsive &r, const QString &text)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(distPx(r, ui::space::Px8));
    const qreal size = r.icon(15);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{distglyph::Info, size, cyclehome::GreyDim});
    icon->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(cycleText(r, text, 12.5, ui::FontWeight::Regular, cyclehome::Grey, 0), 1);
    auto *box = new DistributionTintBox(r, content, cyclehome::NoteBox, cyclehome::PanelBorder);
    box->setObjectName(QStringLiteral("distributionExplainer"));
    return box;
}

QString distErrorText(const StudyCycleController *controller)
{
    return controller && controller->lastError() ? *controller->lastError() : QStringLiteral("Não deu certo.");
}

} // namespace

// ---- the model ----

int DistributionModel::blocksFigure(const StudyCycleSubject &subject) const
{
    return blocksLoaded ? blocksBySubject.value(subject.id, 0) : subject.planRoundBlocks;
}

double DistributionModel::shareOf(const StudyCycleSubject &subject) const
{
    if (maxTargetSeconds < 1)
        return 0;
    return std::clamp(double(subject.targetSecondsWeek) / double(maxTargetSeconds), 0.0, 1.0);
}

DistributionModel DistributionModel::build(const StudyCycleState &state, const std::optional<QString> &groupId,
                                           const QList<StudyBlock> &roundBlocks)
{
    DistributionModel m;
    const QList<StudyCycleGroup> engine = state.engineGroups();
    for (const StudyCycleGroup &g : engine) {
        if (groupId && g.id != *groupId)
            continue;
        for (const StudyCycleSubject &s : g.subjects())
            if (!s.topics.isEmpty())
                m.rows.append(DistributionRow{g, s});
    }
    std::stable_sort(m.rows.begin(), m.rows.end(), [](const DistributionRow &a, const DistributionRow &b) {
        return a.subject.targetSecondsWeek > b.subject.targetSecondsWeek;
    });
    if (!m.rows.isEmpty())
        m.maxTargetSeconds = m.rows.front().subject.targetSecondsWeek;
    for (const DistributionRow &row : m.rows)
        m.roundTotalSeconds += row.subject.targetSecondsWeek;
    m.showGroup = !groupId && engine.size() >= 2;
    m.blocksLoaded = !roundBlocks.isEmpty();
    for (const StudyBlock &b : roundBlocks)
        m.blocksBySubject[b.subjectId] += 1;
    return m;
}

// ---- texts ----

QString DistributionPanel::hm(qint64 minutes)
{
    return formatCycleMinutes(minutes);
}

QString DistributionPanel::rodizioSentence()
{
    return QStringLiteral("No Rodízio, peso e dificuldade não contam: cada matéria leva as sessões que você pediu.");
}

QString DistributionPanel::floorsWarningText(const StudyCycleState &state, bool *offersShortBlocks)
{
    const int pool = state.poolMinutesWeek;
    const int block = state.blockMinutes;
    const bool offer = block > kShortBlockMinutes && pool > 0;
    if (offersShortBlocks)
        *offersShortBlocks = offer;
    QString text = QStringLiteral("Muitas matérias para pouco tempo: o tempo de cada rodada vai pelo peso. As de peso maior levam mais "
                                  "blocos, e as de peso menor entram de tempos em tempos.");
    if (offer)
        text += QStringLiteral(" Com blocos de %1 min, suas ").arg(kShortBlockMinutes) + hm(pool)
            + QStringLiteral(" por semana viram %1 blocos em vez de %2.").arg(pool / kShortBlockMinutes).arg(pool / block);
    else
        text += QStringLiteral(" Para caber todas, aumente seu tempo por semana.");
    return text;
}

QList<DistributionWarningText> DistributionPanel::warnings(const StudyCycleState &state, bool groupSet, qint64 roundTotalSeconds)
{
    QList<DistributionWarningText> out;
    const int pool = state.poolMinutesWeek;
    if (state.locksOverSubscribed)
        out.append({DistributionWarningKind::locks,
                    QStringLiteral("Suas travas de horas passam das ") + hm(pool)
                        + QStringLiteral(" que você tem por semana, então reduzimos todas proporcionalmente.")});
    if (!groupSet && pool > 0) {
        const double total = double(roundTotalSeconds) / 60.0;
        if (total > kRoundLengthSlack * pool)
            out.append({DistributionWarningKind::roundLength,
                        QStringLiteral("Sua rodada tem ") + hm(std::llround(total)) + QStringLiteral(" de estudo e você reservou ")
                            + hm(pool) + QStringLiteral(" por semana: ela leva umas ")
                            + QString::number(qint64(std::ceil(total / pool)))
                            + QStringLiteral(" semanas. Tudo bem, a rodada não vence. Você continua de onde parou.")});
    }
    if (state.floorsOverSubscribed) {
        bool offer = false;
        DistributionWarningText w{DistributionWarningKind::floors, floorsWarningText(state, &offer)};
        if (offer)
            w.actionLabel = QStringLiteral("Usar blocos de 25 min");
        out.append(w);
    }
    return out;
}

QString DistributionPanel::explainerText(const DistributionRow &row, qint64 roundTotalSeconds)
{
    const StudyCycleSubject &s = row.subject;
    QString reason;
    if (row.group.mode == StudyGroupMode::rodizio) {
        reason = QStringLiteral("porque você pediu %1 sessões por rodada").arg(s.sessionsPerRound.value_or(s.planRoundBlocks));
    } else if (s.lockedMinutesWeek) {
        reason = QStringLiteral("porque você travou em ") + hm(*s.lockedMinutesWeek);
    } else {
        const qsizetype n = s.visibleTopics().size();
        const QString topics = n == 0 ? QStringLiteral("ser estudada como um todo")
                                      : QString::number(n) + (n == 1 ? QStringLiteral(" conteúdo") : QStringLiteral(" conteúdos"));
        reason = QStringLiteral("por ter peso %1, dificuldade %2 e ").arg(s.weight).arg(s.difficulty) + topics;
    }
    const qint64 percent = roundTotalSeconds < 1 ? 0 : std::llround(double(s.targetSecondsWeek) / double(roundTotalSeconds) * 100.0);
    return s.name + QStringLiteral(" recebe ") + hm(s.targetMinutes()) + QLatin1Char(' ') + reason + QStringLiteral(", ")
        + QString::number(percent) + QStringLiteral("% da rodada.");
}

QString DistributionPanel::badgeTooltip(const StudyCycleSubject &subject)
{
    if (subject.targetMinutes() != 0)
        return {};
    return subject.isFullyMastered()
        ? QStringLiteral("Todo o conteúdo já foi dominado, só revisão agora.")
        : QStringLiteral("Não coube nesta rodada. Com pouco tempo, as matérias se revezam pelo peso e esta entra numa próxima.");
}

// ---- the panel ----

DistributionPanel::DistributionPanel(StudyCycleController *controller, std::shared_ptr<const StudyCycleState> state,
                                     std::optional<QString> groupId, QList<StudyBlock> roundBlocks, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_state(std::move(state)), m_groupId(std::move(groupId)),
      m_roundBlocks(std::move(roundBlocks))
{
    setObjectName(QStringLiteral("distributionPanel"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_state)
        m_model = DistributionModel::build(*m_state, m_groupId, m_roundBlocks);
    if (m_controller)
        connect(m_controller, &StudyCycleController::changed, this, &DistributionPanel::applyBusy);
}

DistributionPanel::~DistributionPanel() = default;

void DistributionPanel::setData(std::shared_ptr<const StudyCycleState> state, QList<StudyBlock> roundBlocks)
{
    m_state = std::move(state);
    m_roundBlocks = std::move(roundBlocks);
    m_model = m_state ? DistributionModel::build(*m_state, m_groupId, m_roundBlocks) : DistributionModel{};
    if (m_wide)
        rebuild();
}

bool DistributionPanel::wideFor(int width) const
{
    // The rows get the card's width less its padding on both sides.
    return width - 2 * cyclehome::PanelPadding >= kWideRowsFrom;
}

void DistributionPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = wideFor(event->size().width());
    if (!m_wide || *m_wide != wide) {
        m_wide = wide;
        rebuild();
    }
}

int DistributionPanel::heightForWidth(int width) const
{
    return layout() ? layout()->heightForWidth(width) : 0;
}

QSize DistributionPanel::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize();
}

QSize DistributionPanel::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize();
}

CycleButton *DistributionPanel::lockButton(const QString &subjectId) const
{
    return m_lockButtons.value(subjectId, nullptr);
}

void DistributionPanel::applyBusy()
{
    const bool busy = m_controller && m_controller->busy();
    for (CycleButton *b : std::as_const(m_lockButtons))
        if (b->isEnabled() == busy)
            b->setEnabled(!busy);
}

void DistributionPanel::rebuild()
{
    m_lockButtons.clear();
    if (m_card) {
        layout()->removeWidget(m_card);
        delete m_card;
        m_card = nullptr;
    }
    if (!m_state || m_model.rows.isEmpty()) {
        updateGeometry();
        return;
    }
    const StudyCycleState &state = *m_state;
    const Responsive r(this);
    const bool wide = m_wide.value_or(false);
    const bool busy = m_controller && m_controller->busy();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(distPx(r, ui::space::Px10));

    QWidget *perWeek = cycleText(r, hm(state.poolMinutesWeek) + QStringLiteral("/semana"), 12.5, ui::FontWeight::SemiBold,
                                 cyclehome::GreyDim, 1);
    auto *title = new QWidget;
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(distPx(r, ui::space::Px8));
    const qreal iconSize = r.icon(16);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{cyclehome::glyph::PieChart, iconSize, cyclehome::Grey});
    icon->setFixedSize(int(std::ceil(iconSize)), int(std::ceil(iconSize)));
    titleRow->addWidget(icon, 0, Qt::AlignVCenter);
    titleRow->addWidget(cycleText(r, QStringLiteral("Distribuição"), 15, ui::FontWeight::Bold, cyclehome::White, 1), 0,
                        Qt::AlignVCenter);
    titleRow->addStretch(1);
    titleRow->addWidget(perWeek, 0, Qt::AlignVCenter);
    column->addWidget(title);

    for (const DistributionWarningText &w : warnings(state, m_groupId.has_value(), m_model.roundTotalSeconds)) {
        std::function<void()> action;
        if (w.actionLabel) {
            QPointer<DistributionPanel> self(this);
            action = [self] {
                if (self)
                    fireAndForget(self->useShortBlocks(), "distribution short blocks");
            };
        }
        column->addWidget(distWarning(r, w.text, w.actionLabel, std::move(action)));
    }

    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("distributionRows"));
    auto *rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(0);
    if (wide)
        rowsColumn->addWidget(distHeaderRow(r));
    bool first = true;
    for (const DistributionRow &row : std::as_const(m_model.rows)) {
        if (wide || !first)
            rowsColumn->addWidget(distDivider());
        first = false;
        DistRowInput in{&row, m_model.shareOf(row.subject), m_model.blocksFigure(row.subject), m_model.showGroup, busy};
        QPointer<DistributionPanel> self(this);
        auto onLock = [self, subject = row.subject] {
            if (self)
                fireAndForget(self->toggleLock(subject), "distribution lock");
        };
        auto *view = new DistributionSubjectRow(r, in, wide, std::move(onLock));
        if (view->lock())
            m_lockButtons.insert(row.subject.id, view->lock());
        rowsColumn->addWidget(view);
    }
    column->addWidget(rows);

    if (m_model.roundTotalSeconds > 0)
        column->addWidget(distExplainer(r, explainerText(m_model.rows.front(), m_model.roundTotalSeconds)));

    m_card = new CyclePanel(content);
    layout()->addWidget(m_card);
    // A layout shows a widget added to a shown parent only on a later turn of the loop.
    if (isVisible())
        m_card->show();
    updateGeometry();
}

QCoro::Task<> DistributionPanel::toggleLock(StudyCycleSubject subject)
{
    QPointer<DistributionPanel> self(this);
    QPointer<StudyCycleController> controller(m_controller);
    if (!controller || !m_state)
        co_return;
    if (!subject.lockedMinutesWeek) {
        const int block = m_state->blockMinutes;
        const int pool = m_state->poolMinutesWeek;
        const std::optional<int> minutes = co_await WeeklyLockSheet::show(this, block, pool, subject);
        if (!minutes || !self || !self->isVisible() || !controller)
            co_return;
        const bool saved = co_await controller->setSubjectLock(subject.id, *minutes);
        if (!self || !self->isVisible())
            co_return;
        if (saved)
            AppMessage::success(self, subject.name + QStringLiteral(" travada em ") + hm(*minutes) + QStringLiteral(" por semana."));
        else
            AppMessage::error(self, distErrorText(controller));
        co_return;
    }
    const bool unlocked = co_await controller->setSubjectLock(subject.id, std::nullopt);
    if (!self || !self->isVisible())
        co_return;
    if (unlocked)
        AppMessage::info(self, subject.name + QStringLiteral(" voltou a ser distribuída."));
    else
        AppMessage::error(self, distErrorText(controller));
}

QCoro::Task<> DistributionPanel::useShortBlocks()
{
    QPointer<DistributionPanel> self(this);
    QPointer<StudyCycleController> controller(m_controller);
    if (!controller)
        co_return;
    StudyCycleService::PreferenceChanges changes;
    changes.blockMinutes = kShortBlockMinutes;
    const bool saved = co_await controller->savePreferences(changes);
    if (!self || !self->isVisible())
        co_return;
    if (saved)
        AppMessage::success(self, QStringLiteral("Blocos de 25 min. A fila foi refeita."));
    else
        AppMessage::error(self, distErrorText(controller));
}

} // namespace kelvra

#include "moc_distribution_panel.cpp"
