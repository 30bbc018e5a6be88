# Runs "enigmo2 --check" on the shipped questionnaires and on broken files,
# and checks what it prints and its exit status.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/images)
file(WRITE ${WORK}/bon.enq "Titre\n\nQuestion ?\nRéponse\nimages/absente.png\nQuestion 2 ?\nDeux\n")
file(WRITE ${WORK}/coupe.enq "Titre\n\nQuestion ?\nRéponse\n\nQuestion 2 ?\n")
file(WRITE ${WORK}/vide.enq "")

function(run_check expected_status expected_output)
  execute_process(COMMAND ${ENIGMO2} --check ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "--check ${ARGN}: status ${status}, expected ${expected_status}\n${output}${errors}")
  endif()
  if(NOT output MATCHES "${expected_output}")
    message(FATAL_ERROR "--check ${ARGN}: output\n${output}\ndoes not match\n${expected_output}")
  endif()
endfunction()

file(GLOB shipped ${RESOURCES}/*.enq)
list(LENGTH shipped count)
if(count LESS 4)
  message(FATAL_ERROR "only ${count} questionnaires are shipped")
endif()
foreach(file IN LISTS shipped)
  # Every shipped questionnaire plays, has at least 15 questions and all its pictures.
  run_check(0 "^[^\n]*: (1[5-9]|[2-9][0-9]|[0-9][0-9][0-9]+) questions\n$" ${file})
endforeach()

run_check(0 "ligne 5 : avertissement : l'image « images/absente.png » de la question 2 [^\n]*\n[^\n]*bon.enq: 2 questions\n$"
          ${WORK}/bon.enq)
run_check(1 "coupe.enq: ligne 5 : la question 2 est incomplète[^\n]*\n[^\n]*vide.enq: ligne 1 : fichier vide[^\n]*\n[^\n]*absent.enq: fichier introuvable\n$"
          ${WORK}/coupe.enq ${WORK}/vide.enq ${WORK}/absent.enq)
# The same questionnaire in UTF-8 and in UTF-16 of both byte orders, with
# and without a final line break, gives the same count.
foreach(twin utf8 utf16le utf16le-sans-fin utf16be utf16be-sans-fin)
  run_check(0 "^[^\n]*jumeaux-${twin}.enq: 3 questions\n$" ${DATA}/jumeaux-${twin}.enq)
endforeach()

# Text still holding NUL characters is refused, with the line it stands on.
run_check(1 "octet-nul.enq: ligne 6 : le fichier contient un caractère nul \\(octet 0\\)[^\n]*\n[^\n]*utf16-sans-marque.enq: ligne 1 : le fichier contient un caractère nul[^\n]*\n$"
          ${DATA}/octet-nul.enq ${DATA}/utf16-sans-marque.enq)

# Answers nobody can type are warnings; one question is said in the singular.
run_check(0 "^[^\n]*reponses-blanches.enq: ligne 4 : avertissement : la réponse de la question 1 est vide ou faite de blancs : personne ne pourra la taper\n[^\n]*: ligne 7 : [^\n]*question 2 [^\n]*\n[^\n]*: ligne 13 : [^\n]*question 4 [^\n]*\n[^\n]*reponses-blanches.enq: 4 questions\n[^\n]*une.enq: 1 question\n$"
          ${DATA}/reponses-blanches.enq ${DATA}/une.enq)

execute_process(COMMAND ${ENIGMO2} --help RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "^Utilisation : enigmo2")
  message(FATAL_ERROR "--help: status ${status}\n${output}")
endif()
