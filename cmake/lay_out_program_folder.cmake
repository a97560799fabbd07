# Copies the installation's files into a program folder and creates its empty
# folders. Existing user data (Photos, Thumbnails, Audio recordings) is never touched:
# only the shipped files are copied over their own earlier copies.
foreach(folder Data Backup Photos Thumbnails Audio Media Export export/template export/templates help)
  file(MAKE_DIRECTORY ${TARGET}/${folder})
endforeach()
foreach(folder Media Audio export/template export/templates help)
  file(GLOB_RECURSE shipped RELATIVE ${SOURCE}/${folder} ${SOURCE}/${folder}/*)
  foreach(name ${shipped})
    if(name MATCHES "(^|/)\\.keep$")
      # A folder the installation ships empty.
      get_filename_component(kept ${name} DIRECTORY)
      file(MAKE_DIRECTORY ${TARGET}/${folder}/${kept})
    else()
      configure_file(${SOURCE}/${folder}/${name} ${TARGET}/${folder}/${name} COPYONLY)
    endif()
  endforeach()
endforeach()
