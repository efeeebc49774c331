/*
 * Shows two blocks in a scroll area: a grid with one row per avatar frame and one column per tone,
 * and below it each sample showcase as a phone-wide and a desktop-wide hero. The constructor
 * builds both blocks, while buildFrames fills only the grid and runs again through replay, so the
 * heroes stay as they are when the button is pressed. m_frames and m_heroes hold plain pointers to
 * widgets that the Qt parent tree owns, so the frame list has to be emptied whenever its grid is
 * thrown away.
 */
#include "features/user/profile/widgets/header/avatar_frames_gallery.h"

#include "core/theme/app_theme.h"
#include "features/user/profile/models/avatar_frame.h"
#include "features/user/profile/widgets/header/avatar_frame_ring.h"
#include "features/user/profile/widgets/header/showcase_hero.h"
#include "features/user/profile/widgets/header/showcase_hero_samples.h"
#include "platform/ui/tokens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kGalPhoneWidth = 390;
constexpr int kGalDesktopWidth = 1024;
constexpr int kGalSampleXp = 3100;
constexpr int kGalSampleLevel = 12;
constexpr int kGalFrameLabelWidth = 110;

QLabel *framesLabel(const QString &text, ui::FontRole role, ui::Rgba colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(ui::font(role));
    // Plain text makes markup characters in a label or sample title show as typed.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour.color());
    label->setPalette(palette);
    return label;
}

// A hero at a fixed width, as tall as it needs.
class FixedWidthHero : public QWidget {
public:
    // Takes over a hero made without a parent. No layout is used: the height comes from the hero's
    // own heightForWidth, and rect() is read after setFixedSize because only then does it hold the
    // final size. The fixed size also keeps the surrounding row from stretching the hero away from
    // the width it is meant to show.
    FixedWidthHero(ShowcaseHero *hero, int width, QWidget *parent) : QWidget(parent)
    {
        hero->setParent(this);
        setFixedSize(width, hero->heightForWidth(width));
        hero->setGeometry(rect());
    }
};
} // namespace

AvatarFramesGallery::AvatarFramesGallery(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette bg = palette();
    bg.setColor(QPalette::Window, ui::color::PageBackground.color());
    setPalette(bg);

    auto *outer = new QVBoxLayout(this);
    // The bottom margin is zero so that the scroll area reaches the lower edge; the room below the
    // last hero is the column's own bottom margin, which scrolls with the content.
    outer->setContentsMargins(ui::space::GapLarge, ui::space::GapLarge, ui::space::GapLarge, 0);
    outer->setSpacing(ui::space::GapSmall);
    auto *header = new QHBoxLayout();
    header->addWidget(framesLabel(QStringLiteral("Molduras"), ui::FontRole::TitleLarge, ui::color::TextPrimary, this));
    header->addStretch(1);
    auto *again = new QPushButton(QStringLiteral("Girar de novo"), this);
    again->setFont(ui::font(ui::FontRole::LabelMedium));
    again->setCursor(Qt::PointingHandCursor);
    connect(again, &QPushButton::clicked, this, &AvatarFramesGallery::replay);
    header->addWidget(again);
    outer->addLayout(header);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget();
    content->setAutoFillBackground(true);
    content->setPalette(bg);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, ui::space::Px40);
    column->setSpacing(ui::space::GapSmall);

    // m_grid and m_gridColumn live as long as the gallery and only their content is replaced. Both
    // must exist before buildFrames runs, since it empties and fills them.
    m_grid = new QWidget(content);
    m_gridColumn = new QVBoxLayout(m_grid);
    m_gridColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_grid);
    buildFrames();

    for (const ShowcaseHeroSample &sample : showcaseHeroSamples()) {
        column->addSpacing(ui::space::GapLarge);
        column->addWidget(framesLabel(sample.title, ui::FontRole::TitleMedium, ui::color::TextBody, content));
        const QColor accent = AppTheme::resolveAccent(sample.showcase.identity.accentColor.value_or(QString()));
        auto *forms = new QHBoxLayout();
        forms->setSpacing(ui::space::GapSection);
        for (const bool wide : {false, true}) {
            ShowcaseHeroParams params;
            params.showcase = sample.showcase;
            params.accent = accent;
            params.wide = wide;
            params.followBusy = sample.followBusy;
            // A reference into params, so the actions must be filled in before params is moved
            // into the hero below. The empty lambdas count as set actions: without one for edit,
            // for example, the hero would leave out its edit button and the chip that invites the
            // owner to add olympiads.
            ShowcaseHeroActions &a = params.actions;
            a.followers = [] {};
            a.following = [] {};
            a.ranking = [] {};
            a.olympiad = [](const OlympiadRef &) {};
            if (sample.showcase.isOwner) {
                a.avatar = [] {};
                a.edit = [] {};
            } else {
                a.follow = [] {};
            }
            auto *hero = new ShowcaseHero(std::move(params), nullptr);
            // Each sample adds its phone hero and then its desktop hero, so sample i sits at 2i
            // and 2i + 1: the third sample's desktop form is index 5.
            m_heroes << hero;
            forms->addWidget(new FixedWidthHero(hero, wide ? kGalDesktopWidth : kGalPhoneWidth, content), 0, Qt::AlignTop);
        }
        forms->addStretch(1);
        column->addLayout(forms);
    }
    column->addStretch(1);
    // The content gets its layout before this call, as QScrollArea requires. The scroll area
    // becomes the owner of the content, which was made without a parent.
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
}

void AvatarFramesGallery::buildFrames()
{
    m_frames.clear(); // they go with their grid
    // takeAt hands over the layout item but not its widget, so the two are freed separately. The
    // widget goes through deleteLater and lives until control returns to the event loop. On the
    // first call the column is empty and the loop does nothing.
    while (QLayoutItem *item = m_gridColumn->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    // One widget holds the whole grid, labels included, so a rebuild has a single item to remove.
    auto *tones = new QWidget(m_grid);
    auto *grid = new QGridLayout(tones);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(ui::space::Gap);
    grid->setVerticalSpacing(ui::space::GapSmall);
    // Column 0 is kept for the frame names and row 0 for the tone labels, so both counters start
    // at 1.
    int col = 1;
    for (const FrameToneInfo &tone : frameTones())
        grid->addWidget(framesLabel(QString::fromUtf8(tone.label), ui::FontRole::LabelMedium, ui::color::TextMuted, tones), 0,
                        col++, Qt::AlignHCenter);
    int row = 1;
    const QColor accent = AppTheme::resolveAccent(QStringLiteral("#8B45A3"));
    for (const AvatarFrameInfo &frame : avatarFrames()) {
        auto *name = framesLabel(QString::fromUtf8(frame.label), ui::FontRole::LabelLarge, ui::color::TextPrimary, tones);
        name->setFixedWidth(kGalFrameLabelWidth);
        name->setToolTip(QString::fromUtf8(frame.description).toHtmlEscaped());
        grid->addWidget(name, row, 0);
        col = 1;
        for (const FrameToneInfo &tone : frameTones()) {
            AvatarFrameRingParams p;
            p.userId = QStringLiteral("molduras");
            p.name = QStringLiteral("Ana Souza");
            p.avatarConfig = Json{{"style", "lorelei"}, {"seed", "molduras"}};
            p.xp = kGalSampleXp;
            p.level = kGalSampleLevel;
            p.size = kFrameSide;
            p.accent = accent;
            p.frame = frame.frame;
            p.tone = tone.tone;
            auto *ring = new AvatarFrameRing(p, tones);
            // Rings are stored row by row. With six tones, the second frame in the third tone is
            // index 1 * 6 + 2 = 8.
            m_frames << ring;
            grid->addWidget(ring, row, col++, Qt::AlignCenter);
        }
        ++row;
    }
    // col is now one past the last tone, 7 with six tones. That empty column takes the spare width
    // and keeps the rings together on the left.
    grid->setColumnStretch(col, 1);
    m_gridColumn->addWidget(tones);
}

// Pointers taken from frames() before this call must not be used afterwards, as their rings are
// about to be deleted.
void AvatarFramesGallery::replay()
{
    buildFrames();
}

} // namespace kelvra

#include "moc_avatar_frames_gallery.cpp"
