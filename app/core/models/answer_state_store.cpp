#include "core/models/answer_state_store.h"

#include "moc_answer_state_store.cpp"
