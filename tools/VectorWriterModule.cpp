// SPDX-License-Identifier: GPL-3.0-or-later
// The module vantora-render opens for an SVG or PDF file
// (tools/VectorWriter.h). It is built with every symbol hidden; its entry and
// the name of its build alone are seen from outside.

#include "io/VectorFile.h"
#include "tools/VectorWriter.h"

extern "C" __attribute__((visibility("default"))) const TWriteVectorFile VantoraWriteVectorFile = &WriteVectorFile;
extern "C" __attribute__((visibility("default"))) const char VantoraVectorWriterBuild[] = VANTORA_VECTOR_WRITER_BUILD;
