#pragma once
// The export test's answered-question rows, apart from the test so that moc never reads
// the raw literal.

#include "platform/json/json.h"

#include <QByteArray>

namespace kelvra::test {

// Rows holding every edge of the column rules; the raw-rows reply serves them as they are.
inline Json exportFixtureRows()
{
    return parseJson(QByteArray(R"json([
      {"completed_at": "2026-03-01T12:00:00Z", "title": "Simulado OBMEP", "is_multiplayer": true, "source": "olympiad",
       "olympiad": "OBMEP", "question_order": 3, "question_year": 2019, "level": 2, "stage": 1, "discipline": "matematica",
       "subarea": "algebra", "tags": ["analise-combinatoria", "mdc"], "difficulty": 7, "is_correct": true, "seconds": 95},
      {"completed_at": "2026-03-01T12:00:00", "title": "=HYPERLINK(\"x.test\",\"abrir\")", "is_multiplayer": "true",
       "source": "enem", "question_order": 0, "question_year": 0, "level": null, "stage": 0, "tags": [],
       "difficulty": 0, "is_correct": "true"},
      {"completed_at": "ontem", "title": 42, "source": "outra", "question_order": 7.9, "question_year": 2021.6,
       "tags": ["=1+1"], "seconds": 12.5},
      {"completed_at": "2026-03-01T23:30:00-03:00"}
    ])json")).value();
}

} // namespace kelvra::test
