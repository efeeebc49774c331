#include "features/screens/questions/controllers/detail_answer_flow.h"

#include "moc_detail_answer_flow.cpp"
