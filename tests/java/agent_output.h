/* How the agents beside this file print: a line at a time, flushed at once, so that each line keeps its place among
 * those of the program that the agent watches. */
#ifndef AGENT_OUTPUT_H
#define AGENT_OUTPUT_H

#include <stdarg.h>
#include <stdio.h>

static void say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vprintf(format, arguments);
    va_end(arguments);
    putchar('\n');
    fflush(stdout);
}

#endif
