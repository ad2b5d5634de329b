if(QIMBA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# What a program needs to link the libraries as they were built: a sanitized
# framework needs the sanitizers' run-time libraries in every program using it.
add_library(qimba_runtime INTERFACE)
if(QIMBA_SANITIZE)
  target_link_options(qimba_runtime INTERFACE -fsanitize=address,undefined)
endif()
