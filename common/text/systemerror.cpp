/*
 * Turns a std::error_code into a short French phrase by testing it against std::errc conditions
 * one after another; the first match wins, and several conditions share one phrase. EDQUOT and
 * ESTALE are matched by their raw number. Any other code becomes a generic phrase that carries its
 * number. frenchReasonOfErrno wraps the current errno in the generic category and passes it
 * through the same mapping.
 */
#include "text/systemerror.h"

#include <cerrno>
#include <charconv>

namespace text {

std::string frenchReason(std::error_code error)
{
    using std::errc;
    // Comparing against an errc goes through the category's equivalence, so codes in the system
    // category match as well as generic ones.
    if (error == errc::no_such_file_or_directory) return "fichier ou dossier introuvable";
    if (error == errc::permission_denied || error == errc::operation_not_permitted) return "accès refusé";
    if (error == errc::is_a_directory) return "c'est un dossier";
    if (error == errc::not_a_directory) return "un élément du chemin n'est pas un dossier";
    if (error == errc::no_space_on_device) return "plus de place sur le disque";
    if (error == errc::read_only_file_system) return "le support est en lecture seule";
    if (error == errc::filename_too_long) return "nom trop long";
    if (error == errc::file_too_large) return "fichier trop grand";
    if (error == errc::too_many_files_open || error == errc::too_many_files_open_in_system)
        return "trop de fichiers ouverts";
    if (error == errc::cross_device_link) return "déplacement impossible entre deux supports";
    if (error == errc::too_many_symbolic_link_levels) return "trop de liens symboliques à suivre";
    if (error == errc::file_exists) return "un fichier ou un dossier porte déjà ce nom";
    if (error == errc::directory_not_empty) return "le dossier n'est pas vide";
    if (error == errc::device_or_resource_busy || error == errc::text_file_busy)
        return "le fichier est occupé";
    if (error == errc::io_error) return "erreur d'entrée-sortie";
    if (error == errc::not_enough_memory) return "mémoire insuffisante";
    if (error == errc::no_such_device || error == errc::no_such_device_or_address)
        return "le support n'est pas disponible";
    if (error == errc::too_many_links) return "trop de liens vers ce fichier";
    // An invalid argument is reported in the same words as an operation the medium does not
    // support.
    if (error == errc::not_supported || error == errc::operation_not_supported ||
        error == errc::invalid_argument)
        return "opération impossible sur ce support";
    if (error == errc::resource_unavailable_try_again || error == errc::interrupted)
        return "opération interrompue, à refaire";
    if (error == errc::no_lock_available) return "aucun verrou disponible";
    if (error == errc::timed_out) return "le support ne répond pas";
    if (error == errc::bad_file_descriptor) return "fichier déjà fermé";
    if (error == errc::broken_pipe) return "la sortie a été fermée";
    if (error == errc::value_too_large) return "valeur trop grande pour ce système";
    // These two compare only the number, whatever the code's category.
    if (error.value() == EDQUOT) return "quota de disque dépassé";
    if (error.value() == ESTALE) return "fichier du réseau qui n'existe plus";
    // Whatever else the system may say: its number, in our words.
    char code[16];
    // Sixteen characters hold any int in decimal with its sign, so the conversion cannot run out
    // of room; 9999 gives "erreur du système (code 9999)".
    const auto end = std::to_chars(code, code + sizeof code, error.value()).ptr;
    return "erreur du système (code " + std::string(code, end) + ")";
}

std::string frenchReasonOfErrno()
{
    // An errno of 0 would describe success, so EIO is used instead and the message still reports a
    // failure.
    return frenchReason({errno != 0 ? errno : EIO, std::generic_category()});
}

} // namespace text
