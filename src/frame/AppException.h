#pragma once
// The global exception handler: turns an exception into a Portuguese message.
#include <exception>

void AppException(const std::exception &E);
