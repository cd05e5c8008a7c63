/*
 * Defines the resource table as empty: a count of zero beside one blank record.
 */
#include "platform/resources.h"

extern const fp::ResourceRecord fpResourceTable[1] = {{0, 0, nullptr, 0}};
extern const std::size_t fpResourceCount = 0;
