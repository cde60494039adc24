# Makes FOLDER a copy of SOURCE as it stands: files that are new or changed are copied, files that are gone are
# removed. Run with `cmake -DSOURCE=... -DFOLDER=... -P mirror_folder.cmake`.
#
# The programs of a build read the hand-written assets from such a copy rather than from the work tree, so that a
# checkout or a rebase while tests run does not hand them files that their code does not know; the build brings the
# copy up to date, as it does the programs.
if(IS_SYMLINK ${FOLDER})
    # An older build linked the folder to the sources: only the link goes.
    file(REMOVE ${FOLDER})
endif()

file(GLOB_RECURSE wanted RELATIVE ${SOURCE} LIST_DIRECTORIES false ${SOURCE}/*)
file(GLOB_RECURSE held RELATIVE ${FOLDER} LIST_DIRECTORIES false ${FOLDER}/*)
set(gone ${held})
if(wanted)
    list(REMOVE_ITEM gone ${wanted})
endif()
list(TRANSFORM gone PREPEND ${FOLDER}/)
if(gone)
    file(REMOVE ${gone})
endif()

# Files are compared by their contents: a file written twice within a second keeps its time to the second.
foreach(file IN LISTS wanted)
    # A folder that the copy still holds where the sources now have a file: its files are gone already.
    if(IS_DIRECTORY ${FOLDER}/${file})
        file(REMOVE_RECURSE ${FOLDER}/${file})
    endif()
    get_filename_component(folder ${FOLDER}/${file} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${SOURCE}/${file} ${FOLDER}/${file} ONLY_IF_DIFFERENT)
endforeach()
