// The core's failures (a kind, the system's error number, the file) said in the interface
// language.
#pragma once

#include <QString>

#include "platform/Failure.h"

namespace brevora {

struct WorkspaceMessage;

QString FailureText(const Failure& failure);
// Empty for success.
QString FailureText(const Outcome& outcome);
// A message of the block workspace: its failure worded, else its text.
QString MessageText(const WorkspaceMessage& message);

}  // namespace brevora
