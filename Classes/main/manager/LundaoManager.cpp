/*
 * Creates the status record together with the manager that holds it.
 */
#include "Classes/main/manager/LundaoManager.h"

#include "Classes/main/model/LundaoRecords.h"

LundaoManager::LundaoManager() : m_status(new LundaoStatusData()) {}
