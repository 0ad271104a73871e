-- A Lua program reads a table's fields directly, so NBody's twin stands for this one too.
dofile((arg[0]:gsub("NBodyAccessors%.lua$", "NBody.lua")))
