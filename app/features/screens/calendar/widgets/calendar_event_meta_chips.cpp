/*
 * Turns the facts of an event into a row of pills. The constructor first collects text, colour and
 * glyph for each chip and then creates the pills from that list. texts() reads the pills back, so
 * the accessible name follows what is displayed.
 */
#include "features/screens/calendar/widgets/calendar_event_meta_chips.h"

#include "features/screens/calendar/widgets/calendar_event_badge.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"

namespace kelvra {

namespace {

// The app theme's two colours the chips take: primary (registration) and error ("Pago").
constexpr ui::Rgba kMetaChipPrimary = ui::color::Accent;
constexpr ui::Rgba kMetaChipError = ui::color::Danger;
constexpr ui::Rgba kMetaChipFree{0xFF00C853};
constexpr ui::Rgba kMetaChipNational{0xFF2979FF};
// gift, credit-card, map-pin, user, school
constexpr char32_t kMetaChipGiftGlyph = 0xE0E1;
constexpr char32_t kMetaChipPaidGlyph = 0xE0AA;
constexpr char32_t kMetaChipNationalGlyph = 0xE111;
constexpr char32_t kMetaChipStudentGlyph = 0xE19F;
constexpr char32_t kMetaChipSchoolGlyph = 0xE3E3;
constexpr ui::TextStyle kMetaChipText{11, ui::FontWeight::SemiBold};
constexpr qreal kMetaChipGlyphPx = 11;

// Filled by position in the order text, colour, glyph.
struct MetaChipSpec {
    QString text;
    QColor color;
    char32_t glyph;
};

} // namespace

CalendarEventMetaChips::CalendarEventMetaChips(const CalendarEvent &event, QWidget *parent) : QWidget(parent)
{
    // The fee and registration chips are always present and the national one is optional between
    // them, so the row has two or three chips.
    QList<MetaChipSpec> chips;
    chips << (event.isFree() ? MetaChipSpec{QStringLiteral("Gratuito"), kMetaChipFree, kMetaChipGiftGlyph}
                             : MetaChipSpec{QStringLiteral("Pago"), kMetaChipError, kMetaChipPaidGlyph});
    if (event.isNational())
        chips << MetaChipSpec{QStringLiteral("Nacional"), kMetaChipNational, kMetaChipNationalGlyph};
    chips << (event.inscAluno()
                  ? MetaChipSpec{QStringLiteral("Inscrição: Aluno"), kMetaChipPrimary, kMetaChipStudentGlyph}
                  : MetaChipSpec{QStringLiteral("Inscrição: Escola"), kMetaChipPrimary, kMetaChipSchoolGlyph});

    auto *flow = new ui::FlowLayout(ui::space::Px6, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const MetaChipSpec &chip : std::as_const(chips))
        flow->addWidget(new CelebrationPill(
            chip.text, calendarPillStyle(chip.color, 0.10, 0.35, kMetaChipText, chip.glyph, kMetaChipGlyphPx), this));
    // The name is set after the loop because texts() looks for the finished pills; before it the
    // list would be empty.
    ui::setAccessibleRole(this, QAccessible::Grouping);
    setAccessibleName(texts().join(QStringLiteral(", ")));
}

// Child order is creation order, which matches the order of the chips. Only direct children count,
// so another CelebrationPill placed straight on this widget would be announced as well.
QStringList CalendarEventMetaChips::texts() const
{
    QStringList out;
    for (const CelebrationPill *pill : findChildren<CelebrationPill *>(Qt::FindDirectChildrenOnly))
        out << pill->text();
    return out;
}

} // namespace kelvra

#include "moc_calendar_event_meta_chips.cpp"
