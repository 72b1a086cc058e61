# bash completion for korvan-tool

_korvan_tool() {
    local cur prev words cword
    _init_completion || return

    local commands="catalogue edit file factory frames scale response scan pull push update
        send watch serve"
    local link="--port --device --log-dir --help"
    local transfer="$link --stats --no-backup --backup-dir"

    # The command, and its own command for file and response.
    local cmd="" sub="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -*) ;;
            *)
                if [[ -z $cmd ]]; then
                    cmd=${words[i]}
                elif [[ -z $sub && ($cmd == file || $cmd == response) ]]; then
                    sub=${words[i]}
                fi
                ;;
        esac
    done

    case $prev in
        --port)
            local ports=(/dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*)
            COMPREPLY=($(compgen -W "$(printf '%s ' "${ports[@]}" COM{1..16}) rfc2217:// tcp://" \
                -- "$cur"))
            return
            ;;
        --set)
            COMPREPLY=($(compgen -W "current internal card" -- "$cur"))
            return
            ;;
        --log-dir | --backup-dir)
            _filedir -d
            return
            ;;
        -o | -i | --settings)
            _filedir
            return
            ;;
        --device | --seconds | --slot | --slot-b | --points | --osc | --allow | --current | \
            --separator | --unit | --display | --temp | --correction | --measured)
            return
            ;;
    esac

    if [[ -z $cmd ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local opts=""
    case $cmd in
        catalogue) opts="--help" ;;
        edit) opts="-i -o --help" ;;
        factory) opts="-o --help" ;;
        frames) opts="--device --help" ;;
        scale)
            opts="--current --separator --unit --display --temp --correction --help"
            if [[ $cur != -* && $prev == scale ]]; then
                COMPREPLY=($(compgen -W "gain strip-gain frequency q attack release dyn-threshold
                    lim-threshold ratio phase temperature long-delay short-delay summer ab-source
                    opmode in-stereo-link delay-unit routing band-name hp-type lp-type eq-kind
                    eq-slope" -- "$cur"))
                return
            fi
            if [[ $cur != -* && ${words[cword - 2]} == scale ]]; then
                COMPREPLY=($(compgen -W "format parse list" -- "$cur"))
                return
            fi
            ;;
        file)
            if [[ -z $sub ]]; then
                COMPREPLY=($(compgen -W "info show diff export import --help" -- "$cur"))
                return
            fi
            case $sub in
                show) opts="--slot --help" ;;
                diff) opts="--slot --slot-b --help" ;;
                import) opts="-o --help" ;;
                *) opts="--help" ;;
            esac
            ;;
        response)
            if [[ -z $sub ]]; then
                COMPREPLY=($(compgen -W "xover eq output sum --help" -- "$cur"))
                return
            fi
            case $sub in
                output | sum) opts="--with-input --points --measured --help" ;;
                *) opts="--help" ;;
            esac
            ;;
        scan) opts="$link --settings" ;;
        pull) opts="$link --stats --set -o" ;;
        push) opts="$transfer --set --yes" ;;
        update) opts="$transfer --yes" ;;
        send) opts="$link" ;;
        watch) opts="$link --seconds" ;;
        serve) opts="--port --osc --device --allow --log-dir --help" ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$opts" -- "$cur"))
    else
        _filedir
    fi
} &&
    complete -F _korvan_tool korvan-tool
