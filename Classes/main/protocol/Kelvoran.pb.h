#pragma once
// Every protocol message class and enum (namespace Q7::Protocol), one include for all the
// generated message files.  Never write `using namespace Q7::Protocol` in a header: Item,
// Task, Mail and Npc have namesakes in the game model.
#include "Kelvoran_common.pb.h"
#include "Kelvoran_s8.pb.h"
#include "Kelvoran_s9.pb.h"
#include "Kelvoran_s10.pb.h"
#include "Kelvoran_s11.pb.h"
#include "Kelvoran_s12.pb.h"
