#pragma once
// Box record of StudyCycleDashboardSnapshot. Numbered fields as the other records, but
// every sub-record is flattened into a positional list of plain values and read back
// leniently: a missing or mistyped value becomes its default, never a failed read.
// Times are integer milliseconds since the epoch; calendar dates are stored as the
// milliseconds of their local midnight and read back as the local date of the instant.
//
// Short form (no dashboard): 0 schema, 1 savedAt. Full form: 0 schema (always 1),
// 1 savedAt, 2 weeks_requested, 3 week_start, 4 range_from, 5 today, 7 group_id (text
// or null), 8 generated_at, 9 summary, 10 weeks, 11 days, 12 weekday, 13 groups,
// 14 subjects, 15 intents, 16 top, 17 neglected, 18 pace, 19 streak. Index 6 is unused.
//
// A record of another schema reads back without its dashboard, and so does a record
// of schema 1 that carries none of the dashboard's fields: a short-form record is "no
// dashboard", not a dashboard of zeros.

#include "core/db/study_cycle_dashboard.h"
#include "platform/storage/box_adapter.h"

namespace kelvra {

class StudyCycleDashboardAdapter : public TypedBoxAdapter<StudyCycleDashboardSnapshot> {
public:
    static constexpr quint8 kTypeId = 5;
    [[nodiscard]] quint8 typeId() const override { return kTypeId; }

protected:
    [[nodiscard]] StudyCycleDashboardSnapshot readRecord(BoxReader &reader) const override;
    void writeRecord(BoxWriter &writer, const StudyCycleDashboardSnapshot &snapshot) const override;
};

} // namespace kelvra
