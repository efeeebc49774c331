#include "features/screens/questions/controllers/answer_state_store.h"

#include "moc_answer_state_store.cpp"
