# orlend for Windows: the executable at the top of the install tree, as the
# zip and the installer carry it.
install(TARGETS orlend RUNTIME DESTINATION .)
