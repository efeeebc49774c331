/*
 * Builds a fixed card of first steps on top of the tinted surface. The constructor gives the base
 * a new content widget, then fills that widget with the two heading labels and one row for each
 * entry of steps(). Each row pairs a painted icon tile with two wrapping labels. Nothing is
 * updated after construction.
 */
#include "features/user/profile/widgets/profile_empty_path.h"

#include "core/widgets/profile_type.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kEmptyPathPadding = 20;
constexpr int kEmptyPathStepGap = 14;
constexpr int kEmptyPathTile = 36;
constexpr qreal kEmptyPathTileRadius = 11;
constexpr qreal kEmptyPathIcon = 18;
constexpr double kEmptyPathTileAlpha = 0.14;
constexpr qreal kEmptyPathTitleSize = 19;
constexpr qreal kEmptyPathLineSize = 14;

// Returns a label without a parent; the layout it is added to gives it one. Plain text keeps
// characters such as "<" literal, and the colour goes into the WindowText role, which QLabel draws
// its text with.
QLabel *emptyPathLabel(const QString &text, const ProfileTextStyle &style)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

// The 36-px rounded tile holding a step's icon.
class EmptyPathTile : public ui::IconGlyphView {
public:
    // The base gets the icon at 18 px while the widget is fixed at 36, which leaves room for the
    // tinted background around the glyph.
    EmptyPathTile(char32_t icon, const QColor &accent) : ui::IconGlyphView({icon, kEmptyPathIcon, accent}), m_accent(accent)
    {
        setFixedSize(kEmptyPathTile, kEmptyPathTile);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The inner block ends this painter before the base class paints, since a widget can
            // have only one active QPainter at a time. The background comes first so that the
            // glyph lies over it.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withAlpha(m_accent, kEmptyPathTileAlpha));
            p.drawRoundedRect(QRectF(rect()), kEmptyPathTileRadius, kEmptyPathTileRadius);
        }
        ui::IconGlyphView::paintEvent(event);
    }

private:
    QColor m_accent;
};
} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<EmptyPathStep> &ProfileEmptyPath::steps()
{
    static const QList<EmptyPathStep> list{
        {0xE05F, QStringLiteral("Responda uma questão"), QStringLiteral("Qualquer olimpíada serve. O primeiro emblema sai aí.")},
        {0xE1E0, QStringLiteral("Rode 25 minutos"), QStringLiteral("O cronômetro conta como estudo.")},
        {0xE0D2, QStringLiteral("Volte amanhã"), QStringLiteral("Dois dias seguidos já é ofensiva.")},
    };
    return list;
}

// The content widget is created within the base's arguments, so the body can reach it only through
// child().
ProfileEmptyPath::ProfileEmptyPath(const QColor &accent, QWidget *parent)
    : ProfileSurface(new QWidget, QMargins(kEmptyPathPadding, kEmptyPathPadding, kEmptyPathPadding, kEmptyPathPadding), accent,
                     {}, parent)
{
    setObjectName(QStringLiteral("ProfileEmptyPath"));
    setAccessibleName(QStringLiteral("Comece por aqui"));
    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapTight);
    column->addWidget(emptyPathLabel(QStringLiteral("COMECE POR AQUI"), ProfileType::eyebrow(accent)));
    column->addWidget(emptyPathLabel(QStringLiteral("Três passos e a sua vitrine ganha vida"), ProfileType::title(kEmptyPathTitleSize)));
    column->addSpacing(kEmptyPathStepGap);
    bool first = true;
    for (const EmptyPathStep &step : steps()) {
        // The gap above the first step was already added under the title, so only later steps add
        // one; it comes on top of the column's own spacing.
        if (!first)
            column->addSpacing(kEmptyPathStepGap);
        first = false;
        auto *row = new QHBoxLayout;
        row->setSpacing(ui::space::Gap);
        // Top alignment holds the tile beside the first line when the texts wrap to several.
        row->addWidget(new EmptyPathTile(step.icon, accent), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(ui::space::GapText);
        ProfileTextStyle line = ProfileType::title(kEmptyPathLineSize);
        // Changes only the weight of the title style, in this local copy, and keeps the rest of it
        // for the smaller line.
        line.weight = 600;
        texts->addWidget(emptyPathLabel(step.line, line));
        texts->addWidget(emptyPathLabel(step.caption, ProfileType::caption()));
        // The stretch gives the texts all the width left beside the fixed tile.
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
}

} // namespace kelvra

#include "moc_profile_empty_path.cpp"
